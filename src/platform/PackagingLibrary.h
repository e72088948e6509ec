#pragma once

#include <QByteArray>
#include <QString>

namespace sorteval {

// The package of a filing file, readable with ordinary tools: one header line
//   DALMOR-B64 1 <text file name> <size in bytes> <SHA-256 of the text file, hexadecimal>
// then the gzip (RFC 1952) of the text file in base64 (RFC 4648), 76 characters a line; every
// line ends in CR LF.
namespace package {
inline constexpr char Tag[] = "DALMOR-B64";
inline constexpr int Version = 1;
inline constexpr int LineLength = 76;

// "<name without .TXT>.B64".
QString packageName(const QString& textFileName);
QByteArray build(const QString& textFileName, const QByteArray& content);

struct Unpacked {
    // Empty when the package is sound: its header, its lines, its compressed content, then
    // the size and the digest of what it holds.
    QString fault;
    QString fileName;
    QByteArray content;
};
Unpacked unpack(const QByteArray& bytes);
} // namespace package

// Turns the text file at `textPath` into its package beside it. 0 on success; otherwise the
// reason for the user in `message`, and no package left under its final name.
qint16 filewin(const QString& textPath, QString& message);

} // namespace sorteval
