/*
 * Writes and reads the fixed-size parameter record through a CFile, shifting the scan-count byte
 * by one on the way out and back, so stored values 0x00 to 0xFE stand for 1 to 255 scans. Reading
 * asks for one byte more than the record to tell an exact file from a longer one, and each refusal
 * throws before the record is touched.
 */
#include "device/ZOKParameterFile.h"

#include "framework/core/CFile.h"
#include "model/CZOKParameters.h"

#include <array>

namespace {
constexpr std::size_t kScansAt = 6;
constexpr BYTE kLargestStoredScans = 0xFE; // 0xFF would read back as 0 scans

using FileBytes = std::array<BYTE, kZOKParameterFileSize>;
} // namespace

void WriteZOKParameterFile(CFile& file, const CZOKParameters& parameters)
{
    // 0 scans would be stored as 0xFF, which no reading accepts.
    if (parameters.GetByteAt(kScansAt) == 0)
        AfxThrowFileException(CFileException::genericException, -1, file.GetFilePath());
    FileBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = parameters.GetByteAt(i);
    // Example: 3 scans are stored as 2; only the local copy is shifted, so the record passed in
    // keeps 3.
    bytes[kScansAt] = BYTE(bytes[kScansAt] - 1);
    file.Write(bytes.data(), UINT(bytes.size()));
}

void ReadZOKParameterFile(CFile& file, CZOKParameters& parameters, ZOKParameterFileFault* fault)
{
    const auto refuse = [&](ZOKParameterFileFault found, int cause) {
        if (fault) *fault = found;
        AfxThrowFileException(cause, -1, file.GetFilePath());
    };
    if (fault) *fault = ZOKParameterFileFault::none;
    // One byte more than a record, to see a file that goes on.
    std::array<BYTE, kZOKParameterFileSize + 1> bytes{};
    const UINT read = file.Read(bytes.data(), UINT(bytes.size()));
    if (read < kZOKParameterFileSize) refuse(ZOKParameterFileFault::size, CFileException::endOfFile);
    // The extra byte arrived, so the file goes on past the record.
    if (read > kZOKParameterFileSize) refuse(ZOKParameterFileFault::size, CFileException::genericException);
    if (bytes[kScansAt] > kLargestStoredScans) refuse(ZOKParameterFileFault::scans, CFileException::genericException);
    // Undoes the write's shift: a stored 2 reads back as 3, and 0xFE gives 255.
    bytes[kScansAt] = BYTE(bytes[kScansAt] + 1);
    parameters.SetData(bytes.data(), kZOKParameterFileSize);
}
