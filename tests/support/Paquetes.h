#pragma once

#include <QByteArray>
#include <QString>

namespace sorteval::test {

// The gzip header of a package made by hand, as another sender than the program would write
// it; the defaults are what the packaging writes.
struct GzipHeader {
    QByteArray name = {};    // empty: no name at all
    unsigned time = 0;       // seconds since 1970; 0: no time stamp
    QByteArray comment = {}; // empty: none
    bool headerCrc = true;
};

// The bytes in base64, in lines of 76 characters with CR LF as the packaging writes them.
QByteArray base64Lines(const QByteArray& bytes);

// The package of `content`: the header naming `textName` with the content's true size and
// digest, then the gzip of the content with `gzip` as its header, in base64 lines as the
// packaging writes them.
QByteArray handMadePackage(const QString& textName, const QByteArray& content,
                           const GzipHeader& gzip);

} // namespace sorteval::test
