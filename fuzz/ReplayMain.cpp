// A fuzz target built without libFuzzer runs every input file in the folders it is given, once
// each and in name order, so that every build compiles the targets and the tests replay their
// seeds and every kept crash. A folder that does not exist holds no input.
//
// Usage: fuzz_<name> FOLDER...
#include "CoreTypes.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* ArgumentCount, char*** Arguments);
extern "C" int LLVMFuzzerTestOneInput(const uint8* Data, size_t Size);

namespace
{
std::vector<std::filesystem::path> InputsIn(const char* Folder)
{
    std::vector<std::filesystem::path> Inputs;
    std::error_code Missing;
    for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Folder, Missing))
    {
        if (Entry.is_regular_file())
        {
            Inputs.push_back(Entry.path());
        }
    }
    std::sort(Inputs.begin(), Inputs.end());
    return Inputs;
}
} // namespace

int main(int ArgumentCount, char** Arguments)
{
    LLVMFuzzerInitialize(&ArgumentCount, &Arguments);
    size_t Replayed = 0;
    for (int Index = 1; Index < ArgumentCount; ++Index)
    {
        for (const std::filesystem::path& Input : InputsIn(Arguments[Index]))
        {
            std::ifstream Stream(Input, std::ios::binary);
            const std::vector<uint8> Bytes{std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()};
            LLVMFuzzerTestOneInput(Bytes.data(), Bytes.size());
            ++Replayed;
        }
    }
    std::printf("%zu inputs replayed\n", Replayed);
    return 0;
}
