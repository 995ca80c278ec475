#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace base {

// Which of a language's plural forms a number takes, as a catalogue's Plural-Forms header line
// says: "nplurals=2; plural=(n != 1);". The expression is the C subset gettext reads: n, whole
// numbers, ! * / % + - < <= > >= == != && || ?: and parentheses, on unsigned numbers.
class PluralRule {
public:
    // Two forms, the first for 1 alone: English's rule, and gettext's when a catalogue names none.
    PluralRule();

    // Reads the text after "Plural-Forms:"; without both "nplurals=" and "plural=" it gives the
    // rule above, as gettext does. Raises CatalogueError saying what is wrong in them.
    static PluralRule Parse(std::string_view pluralForms);

    uint64_t FormCount() const { return m_formCount; }
    // The form for n, from 0; an expression that gives FormCount() or more gives the first form,
    // and a division by zero gives 0.
    uint64_t FormFor(uint64_t n) const;

private:
    friend class PluralExpressionParser;

    enum class Operation : uint8_t {
        Number,
        N,
        Not,
        Multiply,
        Divide,
        Remainder,
        Add,
        Subtract,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        Equal,
        NotEqual,
        And,
        Or,
        Choice,
    };
    struct Node {
        Operation Op = Operation::Number;
        uint64_t Value = 0;               // a Number's value
        uint32_t Operands[3] = {0, 0, 0}; // indexes into m_nodes
    };

    uint64_t Evaluate(uint32_t node, uint64_t n) const;

    std::vector<Node> m_nodes; // the expression's tree; its root is the last node
    uint64_t m_formCount = 2;
};

} // namespace base
