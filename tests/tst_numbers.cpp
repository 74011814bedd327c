// Number conversions: halves to even, failures instead of zeros, and the
// general double-to-text form.
#include "core/Numbers.h"
#include "core/TextInput.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <cstring>

class TestNumbers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textToInt16_data();
    void textToInt16();
    void textToInt32_data();
    void textToInt32();
    void fractionToInt16();
    void textUnderACommaLocale_data();
    void textUnderACommaLocale();
    void formatGeneral_data();
    // The general double-to-text form keeps at most 15 significant digits and switches to an
    // exponent for large or small magnitudes, as the rows of formatGeneral_data pin down.
    void formatGeneral();
    void digitsOnlyKeys_data();
    void digitsOnlyKeys();
};

void TestNumbers::textToInt16_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << "42" << true << 42;
    QTest::newRow("negative") << "-120" << true << -120;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("blanks around") << "  12  " << true << 12;
    // A fraction rounds to the nearest whole number, and an exact half goes to the even neighbour:
    // 12.5 gives 12, 13.5 gives 14, -2.5 gives -2.
    QTest::newRow("12.4 rounds down") << "12.4" << true << 12;
    QTest::newRow("12.5 to even 12") << "12.5" << true << 12;
    QTest::newRow("13.5 to even 14") << "13.5" << true << 14;
    QTest::newRow("-2.5 to even -2") << "-2.5" << true << -2;
    QTest::newRow("0.5 to even 0") << "0.5" << true << 0;
    QTest::newRow("leading point") << ".6" << true << 1;
    QTest::newRow("exponent") << "1e3" << true << 1000;
    QTest::newRow("leading zeros") << "0007" << true << 7;
    QTest::newRow("upper bound") << "32767" << true << 32767;
    QTest::newRow("lower bound") << "-32768" << true << -32768;
    // 32768 is one past the int16 maximum of 32767, so it fails rather than wrapping or clamping.
    QTest::newRow("above range") << "32768" << false << 0;
    QTest::newRow("below range") << "-32769" << false << 0;
    // Rounding comes before the range check: 32767.5 goes to the even 32768, which is out of
    // range, so the text fails.
    QTest::newRow("rounds out of range") << "32767.5" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "   " << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("trailing letters") << "12a" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("point alone") << "." << false << 0;
    QTest::newRow("hex") << "0x10" << false << 0;
    QTest::newRow("infinity") << "inf" << false << 0;
    QTest::newRow("nan") << "nan" << false << 0;
    QTest::newRow("grouping") << "1,000" << false << 0;
    QTest::newRow("inner blank") << "1 2" << false << 0;
    QTest::newRow("exponent without digits") << "1e" << false << 0;
    // 1e400 overflows a double and fails, while 1e-400 underflows and is accepted as 0.
    QTest::newRow("huge") << "1e400" << false << 0;
    QTest::newRow("too small for a double is 0") << "1e-400" << true << 0;
    QTest::newRow("too small and negative is 0") << "-0.5e-330" << true << 0;
    // Exponents at the ends of a 64-bit integer, with digits that move the
    // number's size further out.
    QTest::newRow("huge, exponent the largest long") << "10e9223372036854775807" << false << 0;
    QTest::newRow("huge, exponent past the largest long") << "10e99999999999999999999" << false << 0;
    QTest::newRow("tiny, exponent the smallest long") << "0.1e-9223372036854775808" << true << 0;
    QTest::newRow("tiny, exponent past the smallest long") << "0.01e-99999999999999999999" << true << 0;
    // Only ASCII digits count: full-width digits fail, though Unicode treats them as digits.
    QTest::newRow("full-width digits") << "１２" << false << 0;
}

void TestNumbers::textToInt16()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const auto result = Numbers::toInt16(text);
    QCOMPARE(result.has_value(), ok);
    // Failing rows carry a value of 0 that is never compared, since a failure has no value.
    if (ok)
        QCOMPARE(int(*result), value);
}

void TestNumbers::textToInt32_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");

    QTest::newRow("beyond 16 bits") << "100000" << true << qint64(100000);
    QTest::newRow("upper bound") << "2147483647" << true << qint64(2147483647);
    // The literal is written with LL because 2147483648 alone does not fit an int, so its negation
    // cannot be formed in int.
    QTest::newRow("lower bound") << "-2147483648" << true << qint64(-2147483648LL);
    QTest::newRow("above range") << "2147483648" << false << qint64(0);
    QTest::newRow("many digits") << "99999999999999999999" << false << qint64(0);
    // 2147483646.5 is exact in a double, and half to even keeps 2147483646 inside the int32 range.
    QTest::newRow("fraction half to even") << "2147483646.5" << true << qint64(2147483646);
}

void TestNumbers::textToInt32()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    const auto result = Numbers::toInt32(text);
    QCOMPARE(result.has_value(), ok);
    if (ok)
        QCOMPARE(qint64(*result), value);
}

void TestNumbers::fractionToInt16()
{
    // The double overloads round the same way: 9569.5 and 9570.5 both give the even 9570.
    QCOMPARE(*Numbers::toInt16(9569.5), std::int16_t(9570));
    QCOMPARE(*Numbers::toInt16(9570.5), std::int16_t(9570));
    QCOMPARE(*Numbers::toInt16(-0.5), std::int16_t(0));
    QVERIFY(!Numbers::toInt16(40000.0));
    // NaN and infinity have no integer value, so the conversion fails for them.
    QVERIFY(!Numbers::toInt16(std::nan("")));
    QVERIFY(!Numbers::toInt32(INFINITY));
}

// The program's numbers (config.mvd, the map scales of info.mvd) always
// write their fraction with a point, whatever the player's locale: a
// German or French desktop, whose C library reads "12.6" as 12, must not
// change them.
void TestNumbers::textUnderACommaLocale_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("12.6") << "12.6" << 12.6;
    QTest::newRow("0.75") << "0.75" << 0.75;
    QTest::newRow("exponent with a fraction") << "1.5e3" << 1500.0;
    QTest::newRow("largest double") << "1.7976931348623157e308" << 1.7976931348623157e308;
}

void TestNumbers::textUnderACommaLocale()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // setlocale's returned pointer may be overwritten by the next call, so the old name is copied
    // into a std::string.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool found = false;
    // Linux names, then Windows' own; the C library must take it, and write
    // its fraction with a comma.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de-DE", "German_Germany.1252"}) {
        // A locale that loads is not enough: decimal_point must really be a comma, or the test
        // would prove nothing.
        found = std::setlocale(LC_NUMERIC, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
        if (found)
            break;
    }
    // The old locale is put back before QSKIP, which returns from the function at once.
    if (!found)
        std::setlocale(LC_NUMERIC, previous.c_str());
    if (!found)
        QSKIP("no locale with a decimal comma is installed (scripts/setup makes de_DE.UTF-8)");
    const auto parsed = Numbers::parseNumber(text);
    // toInt32 is also run while the comma locale is active, to show that rounding reads the point
    // too.
    const auto rounded = Numbers::toInt32(text);
    // The locale is restored before any check, because a failing QVERIFY or QCOMPARE returns early
    // and would leave the comma locale in place for later tests.
    std::setlocale(LC_NUMERIC, previous.c_str());
    QVERIFY(parsed);
    QCOMPARE(*parsed, value);
    // The largest-double row is beyond int32, so lround has no meaningful result to compare
    // against.
    if (value < 2147483647.0)
        QCOMPARE(*rounded, std::int32_t(std::lround(value)));
}

void TestNumbers::formatGeneral_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("whole") << 1600.0 << "1600";
    QTest::newRow("half") << 1.5 << "1.5";
    QTest::newRow("below one") << 0.5 << "0.5";
    QTest::newRow("negative") << -2.25 << "-2.25";
    // 2^49 has 15 digits and prints in full; 2^50 has 16, so it turns scientific with 15
    // significant digits.
    QTest::newRow("2^49") << 562949953421312.0 << "562949953421312";
    QTest::newRow("2^50") << 1125899906842624.0 << "1.12589990684262E+15";
    QTest::newRow("10^15") << 1e15 << "1E+15";
    // 999999999999999.5 rounded to 15 significant digits is 1000000000000000, which prints as
    // 1E+15.
    QTest::newRow("rounds up to 10^15") << 999999999999999.5 << "1E+15";
    QTest::newRow("largest plain") << 999999999999999.0 << "999999999999999";
    // 0.1 + 0.2 is 0.30000000000000004 in a double; cut to 15 digits, it prints as 0.3.
    QTest::newRow("15 digits kept") << 0.1 + 0.2 << "0.3";
    QTest::newRow("one third") << 1.0 / 3.0 << "0.333333333333333";
    // 0.0001 is the smallest power of ten that still prints plainly; one step smaller it becomes
    // 1E-05, with a two-digit exponent.
    QTest::newRow("1E-04 plain") << 0.0001 << "0.0001";
    QTest::newRow("1E-05 scientific") << 0.00001 << "1E-05";
    // 1/1048576 is exactly 9.5367431640625e-07, fourteen digits, so nothing is rounded away.
    QTest::newRow("small with digits") << 1.0 / 1024.0 / 1024.0 << "9.5367431640625E-07";
    QTest::newRow("three-digit exponent") << 1e300 << "1E+300";
    QTest::newRow("negative exponent") << -1.5e-20 << "-1.5E-20";
}

void TestNumbers::formatGeneral()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Numbers::formatGeneral(value), text);
}

void TestNumbers::digitsOnlyKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("shortcut"); // the platform's paste, cut, copy, undo or redo
    // taken says whether a box that accepts digits only lets this key through.
    QTest::addColumn<bool>("taken");
    QTest::newRow("0") << int(Qt::Key_0) << "0" << false << false << false << true;
    QTest::newRow("9") << int(Qt::Key_9) << "9" << false << false << false << true;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << false << false << false << true;
    QTest::newRow("a letter") << int(Qt::Key_A) << "a" << false << false << false << false;
    QTest::newRow("a minus sign") << int(Qt::Key_Minus) << "-" << false << false << false << false;
    QTest::newRow("a point") << int(Qt::Key_Period) << "." << false << false << false << false;
    // Key code 0: only the text decides, and a full-width digit is refused.
    QTest::newRow("a full-width digit") << 0 << "１" << false << false << false << false;
    QTest::newRow("a space") << int(Qt::Key_Space) << " " << false << false << false << false;
    // One key that would enter two characters is refused, even though both are digits.
    QTest::newRow("two characters in one key") << 0 << "12" << false << false << false << false;
    QTest::newRow("left arrow") << int(Qt::Key_Left) << "" << false << false << false << true;
    QTest::newRow("delete") << int(Qt::Key_Delete) << "" << false << false << false << true;
    QTest::newRow("shift+end selects") << int(Qt::Key_End) << "" << false << true << false << true;
    QTest::newRow("insert") << int(Qt::Key_Insert) << "" << false << false << false << true;
    // Shift+Insert is refused like Ctrl+V, as both paste.
    QTest::newRow("shift+insert pastes") << int(Qt::Key_Insert) << "" << false << true << false << false;
    QTest::newRow("ctrl+v") << int(Qt::Key_V) << "\x16" << true << false << true << false;
    // Ctrl+A is refused while Ctrl+Left and Ctrl+Backspace are taken, so the control flag alone
    // does not decide.
    QTest::newRow("ctrl+a") << int(Qt::Key_A) << "" << true << false << false << false;
    QTest::newRow("ctrl+left") << int(Qt::Key_Left) << "" << true << false << false << true;
    // An undo with no letter key is still refused: editShortcut decides, not the key code.
    QTest::newRow("ctrl+z as undo without a letter")
        << int(Qt::Key_F14) << "" << true << false << true << false;
    QTest::newRow("ctrl+backspace") << int(Qt::Key_Backspace) << "" << true << false << false << true;
}

void TestNumbers::digitsOnlyKeys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, control);
    QFETCH(bool, shift);
    QFETCH(bool, shortcut);
    QFETCH(bool, taken);
    TextInput::Key pressed;
    pressed.key = key;
    pressed.text = text;
    pressed.control = control;
    pressed.shift = shift;
    pressed.editShortcut = shortcut;
    QCOMPARE(TextInput::digitsOnlyTakes(pressed), taken);
    // An input method's commit of one character is taken as the same key.
    if (!control && text.size() == 1)
        QCOMPARE(TextInput::digitsOnlyTakes(text), taken);
}

// No QApplication is built, as no row here needs widgets.
QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
