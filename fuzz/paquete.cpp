// The package reader on any bytes: a package a receiver hands back or a disk damages must be
// refused with a reason or give the file it holds, never crash, trip a sanitizer or fill the
// memory; and what it gives, packed again, must read back the same.

#include "platform/PackagingLibrary.h"

#include "Fuzzing.h"

#include <cstddef>
#include <cstdint>

using sorteval::fuzzing::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const sorteval::package::Unpacked unpacked = sorteval::package::unpack(bytes);
    if (!unpacked.fault.isEmpty()) {
        check(unpacked.content.isEmpty());
        return 0;
    }
    check(!unpacked.fileName.isEmpty());
    const sorteval::package::Unpacked again =
        sorteval::package::unpack(sorteval::package::build(unpacked.fileName, unpacked.content));
    check(again.fault.isEmpty() && again.fileName == unpacked.fileName &&
          again.content == unpacked.content);
    return 0;
}
