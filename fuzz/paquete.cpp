// The package reader on any bytes, as `dalmor-lote verificar` reads a package: a stream into the
// filing checker. A package a receiver hands back or a disk damages must be refused with a
// reason or give the file it holds, never crash, trip a sanitizer or fill the memory (the
// scripts run the seeds of fuzz/memory/paquete/ under a memory bound); and what it gives,
// packed again, must read back the same.

#include "filing/FilingCheck.h"
#include "platform/PackagingLibrary.h"

#include "Fuzzing.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

using sorteval::fuzzing::check;
namespace package = sorteval::package;

namespace {

// Larger contents are only streamed: keeping them to pack them again is what must not happen.
constexpr qsizetype KeptContent = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    package::Reader reader(in);
    if (!reader.readHeader().isEmpty())
        return 0;
    const package::Header header = reader.header();
    check(header.size <= package::LargestContent);
    sorteval::FilingChecker checker(header.fileName);
    QByteArray content;
    qint64 taken = 0;
    const QString fault = reader.readContent([&](QByteArrayView piece) {
        taken += piece.size();
        check(taken <= header.size);
        checker.feed(piece);
        if (taken <= KeptContent)
            content.append(piece.data(), piece.size());
    });
    for (const sorteval::FilingFault& filing : checker.finish())
        check(!sorteval::faultText(filing).isEmpty());
    if (!fault.isEmpty() || taken > KeptContent)
        return 0;
    check(taken == header.size);
    const package::Unpacked again = package::unpack(package::build(header.fileName, content));
    check(again.fault.isEmpty() && again.fileName == header.fileName && again.content == content);
    return 0;
}
