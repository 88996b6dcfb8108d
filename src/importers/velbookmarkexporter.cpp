/*
 * Gives the exporter base's virtual destructor its single out-of-line definition.
 */
#include "velbookmarkexporter.h"

VelBookmarkExporterBase::~VelBookmarkExporterBase() = default;
