#pragma once
// Seeded random damage for the fuzz tests of the file readers: numbers and
// bytes from the process generator (plat::SRand fixes the cases), and a
// mutation that cuts, flips, inserts, erases, duplicates and replaces bytes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A number below n (n at most 2^30); 0 when n is 0.
uint32_t FuzzBelow(uint32_t n);
char FuzzByte();

// Mutates the bytes one to four times. Each step cuts the text, flips a bit,
// inserts one of the special bytes, erases a short run, inserts what
// insertion makes, duplicates a short stretch or replaces a byte.
std::string MutateBytes(std::string bytes, const std::string& specials,
                        const std::function<std::string()>& insertion);

// An XML element "<tag head" with one to maxCount attributes picked from the
// names (each at most once) and given values picked from the values, closed
// with "/>".
std::string FuzzElement(const std::string& tag, const std::string& head, const std::vector<std::string>& names,
                        const std::vector<std::string>& values, uint32_t maxCount);

}  // namespace testsupport
