#!/usr/bin/env python3
"""Writes seed documents for the XML fuzz targets: one small collection in
every encoding the reader decodes, each twice, once readable and once as an
entity bomb just past the library's bound on what references may add.

Usage: make-encoding-seeds.py OUTDIR [--prefix-nul]
  --prefix-nul  start every seed with a NUL byte (fuzz_mimedata reads its
                first byte as the choice of clipboard format)
"""
import base64
import os
import sys


def body(value, references):
    return ('\n<!DOCTYPE xbel [<!ENTITY e "%s">]>\n'
            '<xbel><bookmark href="http://a/"><title>Caf\u00e9 %s</title>'
            '</bookmark></xbel>\n' % (value, '&e;' * references))


def declaration(encoding):
    return '<?xml version="1.0" encoding="%s"?>' % encoding


def utf7(text):
    # The markup characters in base64 too, as a hostile file writes them.
    out = []
    for c in text:
        if ord(c) < 0x80 and c not in '&<>+':
            out.append(c.encode('ascii'))
        else:
            encoded = base64.b64encode(c.encode('utf-16-be')).rstrip(b'=')
            out.append(b'+' + encoded + b'-')
    return b''.join(out)


def documents(text):
    yield 'utf8', (declaration('UTF-8') + text).encode('utf-8')
    yield 'utf16le-bom', b'\xff\xfe' + (declaration('UTF-16') + text).encode('utf-16-le')
    yield 'utf16be-bom', b'\xfe\xff' + (declaration('UTF-16') + text).encode('utf-16-be')
    yield 'utf16le', (declaration('UTF-16LE') + text).encode('utf-16-le')
    yield 'utf16be', (declaration('UTF-16BE') + text).encode('utf-16-be')
    yield 'latin1', (declaration('ISO-8859-1') + text).encode('latin-1')
    # The declaration readable as ASCII, the rest in the encoding it names.
    yield 'ebcdic', declaration('IBM037').encode('ascii') + text.encode('cp037')
    yield 'utf7', declaration('UTF-7').encode('ascii') + utf7(text)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    outdir = sys.argv[1]
    prefix = b'\0' if '--prefix-nul' in sys.argv[2:] else b''
    os.makedirs(outdir, exist_ok=True)
    # 300 references of 4000 characters add 1.2 million: just past the bound.
    for kind, text in (('readable', body('ok', 2)), ('bomb', body('x' * 4000, 300))):
        for name, data in documents(text):
            with open(os.path.join(outdir, 'encoding-%s-%s.xml' % (kind, name)), 'wb') as f:
                f.write(prefix + data)


if __name__ == '__main__':
    main()
