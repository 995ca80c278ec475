#include "base/PluralRule.h"

#include <algorithm>
#include <limits>
#include <span>

#include "base/Format.h"
#include "base/MoCatalogue.h"

namespace base {

namespace {

// Far beyond any language's rule; they keep a crafted catalogue from running the parser's and
// the evaluation's recursion deep.
constexpr size_t MaxNodes = 256;
constexpr int MaxNesting = 32;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal number at the start of text, and how many characters it took; raises when there
// is none or it does not fit.
std::pair<uint64_t, size_t> ReadNumber(std::string_view text, const char* what)
{
    uint64_t value = 0;
    size_t length = 0;
    for (; length < text.size() && IsDigit(text[length]); ++length) {
        const uint64_t digit = static_cast<uint64_t>(text[length] - '0');
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            throw CatalogueError(Format("its Plural-Forms line has a number too large in %s", what));
        value = value * 10 + digit;
    }
    if (length == 0)
        throw CatalogueError(Format("its Plural-Forms line has no number for %s", what));
    return {value, length};
}

} // namespace

// Recursive descent, one function per level of C's precedence, lowest first.
class PluralExpressionParser {
public:
    PluralExpressionParser(std::string_view text, std::vector<PluralRule::Node>& nodes) : m_text(text), m_nodes(nodes)
    {
    }

    void ParseWhole()
    {
        Choice();
        SkipBlanks();
        if (m_at < m_text.size() && m_text[m_at] != ';')
            Fail("an unexpected character");
    }

private:
    using Operation = PluralRule::Operation;

    [[noreturn]] void Fail(const char* what) const
    {
        throw CatalogueError(Format("its plural expression cannot be read: %s at character %zu", what, m_at + 1));
    }

    void SkipBlanks()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\r'))
            ++m_at;
    }

    // Takes token when the text goes on with it.
    bool Take(std::string_view token)
    {
        SkipBlanks();
        if (!m_text.substr(m_at).starts_with(token))
            return false;
        m_at += token.size();
        return true;
    }

    uint32_t Add(Operation op, std::initializer_list<uint32_t> operands = {}, uint64_t value = 0)
    {
        if (m_nodes.size() >= MaxNodes)
            Fail("an expression too long");
        PluralRule::Node node;
        node.Op = op;
        node.Value = value;
        size_t i = 0;
        for (const uint32_t operand : operands)
            node.Operands[i++] = operand;
        m_nodes.push_back(node);
        return static_cast<uint32_t>(m_nodes.size() - 1);
    }

    class Nested {
    public:
        explicit Nested(PluralExpressionParser& parser) : m_parser(parser)
        {
            if (++m_parser.m_nesting > MaxNesting)
                m_parser.Fail("an expression nested too deep");
        }
        ~Nested() { --m_parser.m_nesting; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        PluralExpressionParser& m_parser;
    };

    uint32_t Choice()
    {
        const Nested nested(*this);
        const uint32_t condition = Binary(0);
        if (!Take("?"))
            return condition;
        const uint32_t whenTrue = Choice();
        if (!Take(":"))
            Fail("a \"?\" without its \":\"");
        const uint32_t whenFalse = Choice();
        return Add(Operation::Choice, {condition, whenTrue, whenFalse});
    }

    struct BinaryOperator {
        std::string_view Token;
        Operation Op;
    };

    // The operators of level and the levels above it, each grouping left to right; level 0 binds
    // loosest, and past the last comes the unary "!".
    uint32_t Binary(size_t level)
    {
        static constexpr BinaryOperator Or[] = {{"||", Operation::Or}};
        static constexpr BinaryOperator And[] = {{"&&", Operation::And}};
        static constexpr BinaryOperator Equality[] = {{"==", Operation::Equal}, {"!=", Operation::NotEqual}};
        // "<=" before "<", so that "<" never takes half of it.
        static constexpr BinaryOperator Relation[] = {{"<=", Operation::LessOrEqual},
                                                      {">=", Operation::GreaterOrEqual},
                                                      {"<", Operation::Less},
                                                      {">", Operation::Greater}};
        static constexpr BinaryOperator Sum[] = {{"+", Operation::Add}, {"-", Operation::Subtract}};
        static constexpr BinaryOperator Product[] = {{"*", Operation::Multiply},
                                                     {"/", Operation::Divide},
                                                     {"%", Operation::Remainder}};
        static constexpr std::span<const BinaryOperator> Levels[] = {Or, And, Equality, Relation, Sum, Product};

        if (level == std::size(Levels))
            return Unary();
        uint32_t left = Binary(level + 1);
        for (;;) {
            const auto& operators = Levels[level];
            const auto taken = std::find_if(operators.begin(), operators.end(),
                                            [this](const BinaryOperator& op) { return Take(op.Token); });
            if (taken == operators.end())
                return left;
            left = Add(taken->Op, {left, Binary(level + 1)});
        }
    }

    uint32_t Unary()
    {
        if (Take("!")) {
            const Nested nested(*this);
            return Add(Operation::Not, {Unary()});
        }
        return Primary();
    }

    uint32_t Primary()
    {
        if (Take("(")) {
            const uint32_t inner = Choice();
            if (!Take(")"))
                Fail("a \"(\" without its \")\"");
            return inner;
        }
        if (Take("n"))
            return Add(Operation::N);
        SkipBlanks();
        if (m_at < m_text.size() && IsDigit(m_text[m_at])) {
            const auto [value, length] = ReadNumber(m_text.substr(m_at), "the plural expression");
            m_at += length;
            return Add(Operation::Number, {}, value);
        }
        Fail(m_at < m_text.size() && m_text[m_at] != ';' ? "an unexpected character" : "an expression cut short");
    }

    std::string_view m_text;
    std::vector<PluralRule::Node>& m_nodes;
    size_t m_at = 0;
    int m_nesting = 0;
};

PluralRule::PluralRule()
{
    PluralExpressionParser("n != 1", m_nodes).ParseWhole();
}

PluralRule PluralRule::Parse(std::string_view pluralForms)
{
    PluralRule rule;
    const size_t count = pluralForms.find("nplurals=");
    const size_t expression = pluralForms.find("plural=");
    if (count == std::string_view::npos || expression == std::string_view::npos)
        return rule;
    rule.m_formCount = ReadNumber(pluralForms.substr(count + 9), "nplurals").first;
    if (rule.m_formCount == 0)
        throw CatalogueError("its Plural-Forms line gives no plural form (nplurals=0)");
    rule.m_nodes.clear();
    PluralExpressionParser(pluralForms.substr(expression + 7), rule.m_nodes).ParseWhole();
    return rule;
}

uint64_t PluralRule::FormFor(uint64_t n) const
{
    const uint64_t form = Evaluate(static_cast<uint32_t>(m_nodes.size() - 1), n);
    return form < m_formCount ? form : 0;
}

uint64_t PluralRule::Evaluate(uint32_t index, uint64_t n) const
{
    const Node& node = m_nodes[index];
    const auto operand = [&](int i) { return Evaluate(node.Operands[i], n); };
    switch (node.Op) {
    case Operation::Number: return node.Value;
    case Operation::N: return n;
    case Operation::Not: return operand(0) == 0;
    case Operation::Choice: return operand(0) != 0 ? operand(1) : operand(2);
    case Operation::And: return operand(0) != 0 && operand(1) != 0;
    case Operation::Or: return operand(0) != 0 || operand(1) != 0;
    default: break;
    }
    const uint64_t left = operand(0);
    const uint64_t right = operand(1);
    switch (node.Op) {
    case Operation::Multiply: return left * right;
    case Operation::Divide: return right == 0 ? 0 : left / right;
    case Operation::Remainder: return right == 0 ? 0 : left % right;
    case Operation::Add: return left + right;
    case Operation::Subtract: return left - right;
    case Operation::Less: return left < right;
    case Operation::LessOrEqual: return left <= right;
    case Operation::Greater: return left > right;
    case Operation::GreaterOrEqual: return left >= right;
    case Operation::Equal: return left == right;
    case Operation::NotEqual: return left != right;
    default: return 0;
    }
}

} // namespace base
