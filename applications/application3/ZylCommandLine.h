#ifndef ZYLCOMMANDLINE_H
#define ZYLCOMMANDLINE_H

#include <memory>

namespace Zyl
{

// The program's command-line text split into arguments the way a console
// program receives them: blanks and tabs separate arguments (runs of them
// count as one) and nothing else is special, quotes included. Each argument
// carries a used flag for the option parsing of a derived application.
class CommandLine
{
public:
    // A null or empty text gives no arguments at all: a count of 0 and no
    // arrays. Otherwise the count is the number of tokens plus 1; argument 0
    // is the start of the private copy of the text, arguments 1 onwards the
    // tokens in order.
    explicit CommandLine (const char* acText);
    ~CommandLine ();

    CommandLine (const CommandLine&) = delete;
    CommandLine& operator= (const CommandLine&) = delete;

    // Makes a fresh set of used flags, all false, one per argument.
    void PrepareFlags ();

    int Quantity () const { return m_iQuantity; }
    // Null for an index outside 0 .. Quantity() - 1.
    const char* Argument (int i) const;
    // False for an index outside 0 .. Quantity() - 1.
    bool Used (int i) const;
    // Ignored for an index outside 0 .. Quantity() - 1.
    void SetUsed (int i, bool bUsed);

private:
    bool IsIndex (int i) const { return i >= 0 && i < m_iQuantity; }

    // Declared so that destruction frees the used flags, the argument array
    // and then the copy the arguments point into.
    int m_iQuantity;
    std::unique_ptr<char[]> m_acCopy;
    std::unique_ptr<char*[]> m_apcArgument;
    std::unique_ptr<bool[]> m_abUsed;
};

}

#endif
