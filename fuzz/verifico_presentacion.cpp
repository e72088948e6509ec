// The filing checker on any bytes: whatever a receiver or a damaged disk hands it, it must end
// with a list of faults, never a crash, a sanitizer report or a run-away allocation.

#include "filing/FilingCheck.h"

#include "Fuzzing.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const QList<sorteval::FilingFault> faults =
        sorteval::checkFiling(file, QStringLiteral("268647539937F0839.TXT"));
    // Counted once: an input of many bad lines has a fault on each.
    const qsizetype lines = bytes.count('\n') + 1;
    for (const sorteval::FilingFault& fault : faults) {
        // A fault names a line of the input or the file as a whole.
        sorteval::fuzzing::check(fault.line >= 0 && qsizetype(fault.line) <= lines &&
                                 !sorteval::faultText(fault).isEmpty());
    }
    return 0;
}
