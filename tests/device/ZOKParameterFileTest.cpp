// The parameter-set file: ten bytes with the number of scans stored minus 1; a damaged
// file is refused, names what is wrong with it and leaves the record as it was.
#include "device/ZOKParameterFile.h"
#include "framework/core/CFile.h"
#include "model/CZOKParameters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Each test works on one temporary file whose name carries the process id, so test processes
// running at the same time do not share it.
class ZOKParameterFileTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The error_code overload keeps TearDown from throwing when a test never created the file.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }

    // An empty vector leaves an empty file, which the "empty" case and the write-error test rely
    // on.
    void WriteBytes(const std::vector<BYTE>& bytes) const
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<BYTE> ReadBytes() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<BYTE> Bytes(const CZOKParameters& parameters)
    {
        // The whole record of kSize bytes is compared, so a change to any field shows.
        return std::vector<BYTE>(parameters.GetData(), parameters.GetData() + CZOKParameters::kSize);
    }

    std::string path = (std::filesystem::temp_directory_path() /
                        ("taliso-parameters-" + std::to_string(::getpid()) + ".prm")).string();
};

TEST_F(ZOKParameterFileTest, DefaultRecordIsStoredWithScansMinusOne)
{
    const CZOKParameters defaults;
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // The inner scope closes the file before it is read back.
        WriteZOKParameterFile(file, defaults);
    }
    // Byte 6 holds the scan count minus 1: the default record has 2 scans and stores 1.
    EXPECT_EQ(ReadBytes(), (std::vector<BYTE>{0x01, 0x00, 0x90, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00}));
    EXPECT_EQ(defaults.GetScans(), 2) << "the record itself is unchanged";

    CZOKParameters read;
    // Changing the record before the read makes the equality below prove that the read replaced
    // it.
    read.SetScaledValue(9);
    CFile file(path.c_str(), CFile::modeRead);
    ReadZOKParameterFile(file, read);
    EXPECT_EQ(Bytes(read), Bytes(defaults));
}

TEST_F(ZOKParameterFileTest, StoredZeroScansReadsAsOne)
{
    // Byte 6 stores 0 and reads back as 1; the other nine bytes are taken unchanged.
    WriteBytes({1, 2, 0x10, 0x27, 0, 1, 0, 7, 1, 1});
    CZOKParameters read;
    CFile file(path.c_str(), CFile::modeRead);
    ReadZOKParameterFile(file, read);
    EXPECT_EQ(Bytes(read), (std::vector<BYTE>{1, 2, 0x10, 0x27, 0, 1, 1, 7, 1, 1}));
}

TEST_F(ZOKParameterFileTest, DamagedFilesAreRefusedAndChangeNothing)
{
    using Fault = ZOKParameterFileFault;
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        int cause;
        Fault fault;
    };
    // Nine bytes or fewer end in endOfFile and eleven in genericException, both as size faults; a
    // stored 0xFF would mean 256 scans, which does not fit in a byte.
    const Case cases[] = {
        {"empty", {}, CFileException::endOfFile, Fault::size},
        {"short", {1, 0, 0x90, 0x01, 1, 0, 1, 0, 0}, CFileException::endOfFile, Fault::size},
        {"too long", {1, 0, 0x90, 0x01, 1, 0, 1, 0, 0, 0, 0}, CFileException::genericException, Fault::size},
        {"scans beyond a byte", {1, 0, 0x90, 0x01, 1, 0, 0xFF, 0, 0, 0}, CFileException::genericException, Fault::scans},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        CZOKParameters read;
        read.SetScaledValue(7);
        // The snapshot is taken after SetScaledValue(7), so a refused read must also leave that
        // change in place.
        const std::vector<BYTE> before = Bytes(read);
        CFile file(path.c_str(), CFile::modeRead);
        // The fault starts at none, so each case shows that the refusal set it.
        Fault fault = Fault::none;
        try {
            ReadZOKParameterFile(file, read, &fault);
            ADD_FAILURE() << "accepted";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        EXPECT_EQ(fault, c.fault);
        EXPECT_EQ(Bytes(read), before);
    }
}

TEST_F(ZOKParameterFileTest, RecordWithoutScansIsNotWritten)
{
    CZOKParameters parameters;
    std::vector<BYTE> bytes = Bytes(parameters);
    // A record with 0 scans has no "minus 1" form, so the write is refused and nothing reaches the
    // file.
    bytes[6] = 0;
    parameters.SetData(bytes.data(), bytes.size());
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_THROW(WriteZOKParameterFile(file, parameters), CFileException);
    file.Close();
    EXPECT_TRUE(ReadBytes().empty());
}

TEST_F(ZOKParameterFileTest, WriteErrorReachesTheCaller)
{
    // The empty file is opened read-only, so the write fails at the file and must reach the caller
    // as CFileException.
    WriteBytes({});
    CZOKParameters parameters;
    CFile file(path.c_str(), CFile::modeRead);
    EXPECT_THROW(WriteZOKParameterFile(file, parameters), CFileException);
    EXPECT_EQ(parameters.GetScans(), 2);
}

} // namespace
