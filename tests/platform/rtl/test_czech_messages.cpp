// The messages the platform layer makes itself reach the user in Czech: conversions, numbers,
// dates, file errors from the system and memory that ran out.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileErrors.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"

namespace {
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return ExceptionText(e);
    }
    return "(no error)";
}

TEST(CzechMessages, ConversionsAndArithmetic) {
    const struct {
        const char* What;
        std::function<void()> Call;
        std::string Message;
    } cases[] = {
        {"StrToInt", [] { (void)StrToInt("l15"); }, "„l15“ není platné celé číslo."},
        {"StrToFloat", [] { (void)StrToFloat("1,2,3"); }, "„1,2,3“ není platné číslo."},
        {"StrToDate", [] { (void)StrToDate("31.2.x"); }, "„31.2.x“ není platné datum."},
        {"StrToTime", [] { (void)StrToTime("25:99:99"); }, "„25:99:99“ není platný čas."},
        {"EncodeDate", [] { (void)EncodeDate(2024, 13, 1); }, "Neplatné datum: rok, měsíc nebo den je mimo rozsah."},
        {"Variant to number", [] { (void)Variant("abc").AsInteger(); }, ""},
        {"div by zero", [] { (void)VarIntDiv(Variant(1), Variant(0)); }, "Dělení nulou."},
        {"mod by zero", [] { (void)VarMod(Variant(1), Variant(0)); }, "Dělení nulou."},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "Nedostatek paměti: operaci nelze dokončit."},
        {"length_error", [] { throw std::length_error("basic_string::_M_create"); },
            "Nedostatek paměti: požadovaná velikost dat je příliš velká."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string m = MessageOf(c.Call);
        // An empty expected message skips the exact match. The Variant conversion is checked only
        // for being free of the listed English.
        if (!c.Message.empty()) {
            EXPECT_EQ(m, c.Message);
        }
        // Whatever the text, none of the English of the standard or class library.
        for (const char* english : {"is not a valid", "Could not convert", "Division by zero", "Invalid variant",
                 "std::", "Out of memory", "Invalid argument", "(no error)"})
            EXPECT_EQ(m.find(english), std::string::npos) << m;
    }
}

TEST(CzechMessages, SystemReasonsAndFileNames) {
    const struct {
        int Err;
        const char* Text;
    } reasons[] = {
        {ENOENT, "Soubor nebo složka neexistuje."},
        {EACCES, "Přístup odepřen."},
        {EPERM, "Přístup odepřen."},
        {EISDIR, "Je to složka, ne soubor."},
        {ELOOP, "Cesta vede přes symbolický odkaz."},
        {ENOSPC, "Na disku není dost místa."},
        {EROFS, "Disk je jen pro čtení."},
        {EWOULDBLOCK, "Soubor právě používá jiný program."},
        {12345, "Systémová chyba 12345."},
    };
    // An errno with no text of its own, such as 12345, falls back to a sentence with the number.
    for (const auto& r : reasons) EXPECT_EQ(SystemErrorText(r.Err), r.Text) << r.Err;
    EXPECT_EQ(FileNotSavedMessage("/x/vys.mdb", EACCES), "Soubor „/x/vys.mdb“ nebyl uložen: Přístup odepřen.");
    // Only ENOSPC puts the reason first and names the file second.
    EXPECT_EQ(FileNotSavedMessage("/x/vys.mdb", ENOSPC), "Na disku není dost místa: soubor „/x/vys.mdb“ nebyl uložen.");

    EXPECT_FALSE(FileNameHasControlChars("žluťoučký kůň.txt"));
    // NUL, newline, DEL and tab each count as control characters.
    for (const std::string& bad :
        {std::string("a\0b", 3), std::string("a\nb"), std::string("a\x7f"), std::string("\t")})
        EXPECT_TRUE(FileNameHasControlChars(bad));
    // The control character is shown in the name as ? and given by its code after #.
    EXPECT_EQ(FileNameControlCharsMessage(std::string("a\0b", 3)),
        "Název souboru „a?b“ obsahuje nepovolený řídicí znak (#0).");
}

TEST(CzechMessages, TextsPastTheirBoundAreAnErrorNotACrash) {
    const size_t saved = VarMaxTextLength();
    // The limit is 1 MiB. Two 600 KiB texts make 1200 KiB, which is past it.
    SetVarMaxTextLength(size_t(1) << 20);
    Variant s(std::string(600 * 1024, 'x'));
    EXPECT_EQ(MessageOf([&] { (void)(s + s); }), "Nedostatek paměti: text by byl delší než 1 MiB.");
    // An in-place append past the limit throws EOutOfMemory and must leave s as it was, as the
    // next line checks.
    EXPECT_THROW(VarAppend(s, s), EOutOfMemory);
    EXPECT_EQ(s.AsString().size(), 600u * 1024);  // unchanged by the refused append
    // The limit is restored before the last check, so the same concatenation succeeding shows it
    // was the limit alone that refused it.
    SetVarMaxTextLength(saved);
    EXPECT_EQ((s + s).AsString().size(), 1200u * 1024);
}
}  // namespace
