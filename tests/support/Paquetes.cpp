/*
 * Builds a package with a gzip header of the test's choosing: zlib compresses the content, and
 * base64Lines folds the result under the text header.
 */
#include "support/Paquetes.h"

#include <QCryptographicHash>

#include <zlib.h>

namespace sorteval::test {

QByteArray base64Lines(const QByteArray& bytes) {
    const QByteArray text = bytes.toBase64();
    QByteArray out;
    // mid() stops at the end, so 100 characters give lines of 76 and 24; empty input gives no
    // line.
    for (qsizetype at = 0; at < text.size(); at += 76)
        out += text.mid(at, 76) + "\r\n";
    return out;
}

QByteArray handMadePackage(const QString& textName, const QByteArray& content,
                           const GzipHeader& gzip) {
    z_stream z{};
    // 15 is the largest window; the added 16 asks for a gzip wrapper, which deflateSetHeader
    // requires.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // gz_header takes non-const pointers, and these copies must live until deflate() has written
    // the header.
    QByteArray name = gzip.name;
    QByteArray comment = gzip.comment;
    gz_header header{};
    header.name = name.isEmpty() ? Z_NULL : reinterpret_cast<Bytef*>(name.data());
    header.comment = comment.isEmpty() ? Z_NULL : reinterpret_cast<Bytef*>(comment.data());
    header.time = gzip.time;
    header.os = 3;
    header.hcrc = gzip.headerCrc;
    deflateSetHeader(&z, &header);
    QByteArray compressed(int(deflateBound(&z, uLong(content.size())) + 512), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
    z.avail_in = uInt(content.size());
    z.next_out = reinterpret_cast<Bytef*>(compressed.data());
    z.avail_out = uInt(compressed.size());
    deflate(&z, Z_FINISH);
    compressed.truncate(qsizetype(z.total_out));
    deflateEnd(&z);

    return "DALMOR-B64 1 " + textName.toLatin1() + ' ' + QByteArray::number(content.size()) + ' ' +
           QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + "\r\n" +
           base64Lines(compressed);
}

} // namespace sorteval::test
