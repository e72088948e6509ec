#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace sorteval {

// The package of a filing file, readable with ordinary tools: one header line
//   DALMOR-B64 1 <text file name> <size in bytes> <SHA-256 of the text file, hexadecimal>
// then the gzip (RFC 1952) of the text file in base64 (RFC 4648), 76 characters a line; every
// line ends in CR LF.
namespace package {
inline constexpr char Tag[] = "DALMOR-B64";
inline constexpr int Version = 1;
inline constexpr int LineLength = 76;
// The largest text a package holds: the largest filing file the format allows (its header line
// of 21 bytes, then 999,999 records of at most 263 bytes with their CR LF). A package that
// declares more is refused before anything is inflated, and no larger file is packaged, so a
// small hostile package cannot cost gigabytes.
inline constexpr qint64 LargestContent = 21 + 999'999LL * 263;

// "<name without .TXT>.B64".
QString packageName(const QString& textFileName);
// Why a package called `packageFileName` may not hold a text file called `textFileName`, empty
// when it may: the header names the package's own name with ".TXT" for ".B64", byte for byte.
QString nameFault(const QString& textFileName, const QString& packageFileName);

QByteArray build(const QString& textFileName, const QByteArray& content);

struct Header {
    QString fileName;
    qint64 size = 0;
    QString digest;
};

// Reads a package from a device a line at a time, decoding and inflating as it goes: memory
// stays the same whatever the package declares or holds. Each call returns the fault for the
// user ("el paquete está cortado: …"), empty when there is none.
class Reader {
public:
    explicit Reader(QIODevice& in);
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader();

    // The header line; a declared size above LargestContent is refused here.
    QString readHeader();
    const Header& header() const { return m_header; }
    // The rest, after readHeader: the gzip header (as the packaging writes it, with the
    // header's name), the lines, the base64 (only its canonical writing), the compressed data,
    // then the size and the digest. `take` gets the text in pieces as it is inflated, never more
    // than the declared size in all; a fault found later makes what it got worthless.
    QString readContent(const std::function<void(QByteArrayView)>& take);

private:
    class Inflation;

    QIODevice& m_in;
    Header m_header;
    std::unique_ptr<Inflation> m_inflation;
};

struct Unpacked {
    // Empty when the package is sound: its header, its lines, its compressed content, then
    // the size and the digest of what it holds.
    QString fault;
    QString fileName;
    QByteArray content;
};
// The whole package in memory, read by a Reader.
Unpacked unpack(const QByteArray& bytes);
} // namespace package

// Turns the text file at `textPath` into its package beside it, reading the file twice a block
// at a time (its digest goes first in the header). 0 on success; otherwise the reason for the
// user in `message`, and no package left under its final name.
qint16 filewin(const QString& textPath, QString& message);

} // namespace sorteval
