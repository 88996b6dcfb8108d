#ifndef BENCH_GENERATOR_H
#define BENCH_GENERATOR_H

#include <QByteArray>
#include <QString>
#include <QVector>

// Deterministic collections for the benchmarks: the same N gives the same
// tree, byte for byte, on every machine, so that runs can be compared.
//
// Shape: folders nested up to depth 6 with 5 to 50 children each, about 3 %
// separators, one flat folder holding a tenth of the bookmarks (10 000 at
// N = 100 000), titles with markup characters, entities and non-ASCII text.
// The top level keeps growing with N, as real collections do.
namespace BenchGen {

struct Node
{
    enum Kind { Folder, Bookmark, Separator };
    Kind kind = Bookmark;
    QString title;
    QString url;
    QVector<int> children; // indexes into Collection::nodes
};

struct Collection
{
    QVector<Node> nodes; // nodes[0] is the root
    int bookmarks = 0;
    int folders = 0;
    int separators = 0;

    QByteArray toXbel() const;
    QByteArray toNetscape() const;
    QByteArray toOpera() const;
};

Collection generate(int bookmarkCount);

} // namespace BenchGen

#endif
