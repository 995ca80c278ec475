#include <gtest/gtest.h>
#include <optional>

#include "base/Errors.h"
#include "base/IntConvert.h"

TEST(IntConvert, ReadsWholeNumbersAsTheProgramDoes)
{
    const struct {
        const char* Text;
        std::optional<int32_t> Value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"007", 7},
        {"+5", 5},
        {"-1", -1},
        {"   12", 12},
        {"  -12", -12},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"000000000000000000000000000000001", 1},
        {"$10", 16},
        {"x1f", 31},
        {"X1F", 31},
        {"0x7fffffff", 2147483647},
        {"0XFFFF", 65535},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"70000", 70000},
        // refused
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$100000000", std::nullopt},
        {"12 ", std::nullopt},
        {"12\t", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"12abc", std::nullopt},
        {"$1G", std::nullopt},
        {"- 5", std::nullopt},
        {"+-5", std::nullopt},
        {"0x-5", std::nullopt},
        {"00x5", std::nullopt},
        {"\t5", std::nullopt},
        {"five", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.Text + "'");
        EXPECT_EQ(base::TryStrToInt(c.Text), c.Value);
    }
}

TEST(IntConvert, StrToIntNamesTheTextItRefuses)
{
    EXPECT_EQ(base::StrToInt("-$20"), -32);
    try {
        base::StrToInt("12x");
        ADD_FAILURE() << "accepted";
    } catch (const base::ConvertError& error) {
        EXPECT_EQ(error.Message, "'12x' is not a valid integer value");
    }
}
