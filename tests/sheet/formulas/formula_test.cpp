/*
 * Checks the formula evaluator from whole formulas down to the single steps of their expansion.
 * Formula takes parts separated by colons, stores the assignments in the object and returns the
 * value of the remaining expression as text. Variables and new functions stay in the cFormulas
 * object, so the order of calls on one object matters, while each test starts with its own. Some
 * failures come back as an error text in place of the result, others as exceptions.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "imprime.h"
#include "sheet/formulas/cformulas.h"

namespace {

const QString kMensaje = QStringLiteral("Error: hay que usarla con @ o alguna variable no está definida");

}  // namespace

TEST(Formula, VariablesFunctionsAndBuiltIns)
{
    // One object serves the whole table, so rows can't be reordered freely: the first leaves A=3
    // and B=4, the second computes B*2 = 10 because its assignment is carried out before the
    // expression, and the third turns A into 3+1 = 4.
    cFormulas f;
    struct Caso { const char* formula; QString resultado; };
    // In order: the variables of one row live on in the next ones.
    const Caso casos[] = {
        {"A=3:B=4:A+B", "7"},
        {"B*2:B=5", "10"},
        {"A=A+1:A", "4"},
        {"Sum(1,2,3,4)", "10"},
        {"Sum(1,2,3)*2", "12"},
        {"Subs(10,1,2)", "7"},
        {"Mult(2,3,4)", "24"},
        {"Max(3,7)", "7"},
        {"Min(3,7)", "3"},
        {"Max(7,7)", "7"},
        {"Max(1,5,2)", "5,2"},   // the comma separates arguments
        {"2*Sum(1,2)+1", "7"},
        {"10-Abs(-3)", "7"},
        {"Sqr(16)", "4"},
        {"Max(xyz,1)", kMensaje},
        {"2*Min(1,xyz)+1", kMensaje},
        {"Sqr(xyz)", kMensaje},
        {"Bin(5)", "0000000000000101"},
        {"Bin(5,4)", "0101"},
        {"Bin(5,40)", "Error: Desbordamiento, al convertir 2^39"},
        {"Dec2Bin(5)", "0000000000000101"},
        {"Dec2Bin2(6,3)", "110"},
        {"Hex(255)", "FF"},
        {"Dec2Hex(-1)", "FFFFFFFF"},
        {"Oct(8)", "10"},
        {"Bin2Dec(101)", "5"},
        {"Hex2Dec(FF)", "255"},
        {"Oct2Dec(17)", "15"},
        {"Int(-3.5)", "-4"},
        {"Fix(-3.5)", "-3"},
        {"Round(2.5)+Round(3.5)", "6"},
        {"Sgn(-7)", "-1"},
        {"Exp(0)+Cos(0)", "2"},
        {"Log10(1000)", "3"},
        {"LogX(16,4)", "2"},
        {"Sec(0)", "1"},
        {"Radianes2Grados(Pi)", "180"},
        {"Grados2Radianes(180)", "3,14159265358979"},
        {"10/3", "3,33333333333333"},
        {"10^20*10^5", "1E+25"},
        {"\"Total: \"2+3", "\"Total: \"5"},
    };
    // The rounding rows tell similar functions apart: Int(-3.5) goes down to -4 while Fix cuts to
    // -3, and Round takes halves to even, so 2.5 and 3.5 give 2+4 = 6.
    for (const Caso& c : casos)
        EXPECT_EQ(f.Formula(QString::fromUtf8(c.formula)), c.resultado) << c.formula;
    EXPECT_EQ(f.VariableVal("A"), "4");
    EXPECT_EQ(f.VariableVal("B"), "5");
    EXPECT_TRUE(f.NotacionCientifica());   // back on after the binary results
}

TEST(Formula, NumbersWithAPointAreReadAsTheCalculatorReadsThem)
{
    cFormulas f;
    EXPECT_EQ(f.Formula("Pi"), "3,14159265358979");
    EXPECT_EQ(f.Formula("Sqr(2.25)"), "1,5");
    EXPECT_EQ(f.Formula("Max(1.5,1)"), "1,5");
    EXPECT_EQ(f.Formula("1.234,5"), "1234,5");
}

TEST(Formula, ScientificNotationCanBeTurnedOff)
{
    cFormulas f;
    f.setNotacionCientifica(false);
    // With the notation on, the same quotient is cut to 15 significant digits.
    EXPECT_EQ(f.Formula("10/3"), QStringLiteral("3,") + QString(28, u'3'));
    // A lone constant has nothing to compute, so its stored text comes back unchanged, decimal
    // point included.
    EXPECT_EQ(f.Formula("Pi"), "3.1415926535897932384626433832795");
    EXPECT_FALSE(f.NotacionCientifica());
}

TEST(Formula, ReassigningAVariable)
{
    cFormulas f;
    // The whole new value is stored, and evaluated when used.
    EXPECT_EQ(f.Formula("A=3:A=5*2:A"), "10");
    EXPECT_EQ(f.VariableVal("A"), "5*2");
    // A value that begins with the name takes the current value as one
    // operand.
    EXPECT_EQ(f.Formula("A=2+1:A=A*2:A"), "6");
    EXPECT_EQ(f.VariableVal("A"), "6");
    // "AB" is another name, not A followed by B.
    EXPECT_EQ(f.Formula("AB=5:A=1:A=AB+1:A"), "6");
    EXPECT_EQ(f.VariableVal("A"), "AB+1");
}

TEST(Formula, SelfReferencesEnd)
{
    cFormulas f;
    // Each variable leads to the other and neither has a number, so the replacement must stop by
    // itself and leave an empty result.
    EXPECT_EQ(f.Formula("A=B:B=A:A"), "");
    EXPECT_EQ(f.Formula("C=C+C:C"), "0");
    // F calls itself without an end condition. Its result isn't compared: the check is that the
    // call returns without throwing.
    f.NewFunction("F", "Num", "F(Num)+1");
    f.Formula("F(1)");
    // Two calls in the body double the work at each level, so a limit on depth alone could still
    // take far too long.
    f.NewFunction("G", "Num", "G(Num)*G(Num)");
    f.Formula("G(2)");
    // The object goes on as before.
    EXPECT_EQ(f.Formula("2+A*0+3"), "5");
    EXPECT_EQ(f.Formula("Sum(Sum(1,2),3)"), "6");
}

TEST(Formula, TablesOfANewObjectAndNewFunctions)
{
    cFormulas f;
    QStringList funciones;
    f.ShowFunctions(funciones);
    // Stops the test on a wrong size, because the fixed indexes below would otherwise read past
    // the list.
    ASSERT_EQ(funciones.size(), 36);
    EXPECT_EQ(funciones.first(), "Sum = Num1+Num2+... | Num1,Num2,...");
    EXPECT_EQ(funciones[5], "Rnd = @Rnd | ");
    EXPECT_EQ(funciones[12], "Int = @Int(Num) | Num");
    EXPECT_EQ(funciones[32], "Oct2Dec = @Oct2Dec(Num) | Num");
    EXPECT_EQ(funciones.last(), "CoTan = 1/Tan(Num) | Num");
    QStringList variables{"ya estaba"};
    f.ShowVariables(variables);
    EXPECT_EQ(variables, QStringList({"ya estaba", "Pi = 3.1415926535897932384626433832795"}));

    // The name is matched without its blanks and regardless of case, so this means the built-in
    // Max, which keeps its own formula.
    f.NewFunction(" max ", "x", "x*100");
    EXPECT_EQ(f.FunctionFormula("Max"), "@Max(Num1,Num2)");
    EXPECT_EQ(f.Formula("Max(3,7)"), "7");
    f.NewFunction("Doble", "Num", "Num*2");
    EXPECT_EQ(f.Formula("Doble(21)"), "42");
    f.NewFunction("doble", "Num", "Num*3");
    EXPECT_EQ(f.Formula("Doble(21)"), "63");
    // Positions count from 1 and follow the 36 built-ins. Defining doble again replaced Doble in
    // place instead of adding an entry.
    EXPECT_EQ(f.IsFunction("DOBLE"), 37);
    // A parameter is replaced where it stands as a whole name only.
    f.NewFunction("F", "x", "x*Max(x,2)");
    // The x inside the name Max must stay: the body becomes 3*Max(3,2) = 9.
    EXPECT_EQ(f.Formula("F(3)"), "9");

    f.NewVariable("2", "5");
    // A numeric name can be stored, after Pi at position 1, but IsFuncOrVar still doesn't take it
    // for a variable.
    EXPECT_EQ(f.IsVariable("2"), 2);
    EXPECT_FALSE(f.IsFuncOrVar("2"));
    EXPECT_TRUE(f.IsFuncOrVar(" pi "));
    EXPECT_TRUE(f.IsFuncOrVar("sum"));
    EXPECT_FALSE(f.IsFuncOrVar("nada"));
    EXPECT_EQ(f.IsVariable(""), 0);
    EXPECT_TRUE(f.IsFunVB("@Int((3))"));
    EXPECT_TRUE(f.IsFunVB("log10(2)"));
    EXPECT_FALSE(f.IsFunVB("@Max(1,2)"));
    EXPECT_EQ(f.FunctionParams("Bin"), "Num,Precision");
    EXPECT_EQ(f.FunctionParams("nada"), "");
}

TEST(Formula, PiecesOfTheExpansion)
{
    cFormulas f;
    EXPECT_EQ(f.MTrim("a b\t\"c d\" e", "\""), "ab\"c d\"e");
    EXPECT_EQ(f.MTrim("a \"b c", "\""), "a\"b c\"");
    // The assignments are removed and stored, and the literal found between them is moved behind
    // the expression.
    EXPECT_EQ(f.AsignarVariables("A=1:\"lit\"B=2:A+B", "\""), "A+B\"lit\"");
    EXPECT_EQ(f.VariableVal("B"), "2");
    EXPECT_EQ(f.ParseFormula("A+B*Pi"), "1+2*3.1415926535897932384626433832795");

    QString resto = "(1,2,3)+4";
    // Each argument gets its own parentheses, so an expression passed as one keeps its grouping.
    // The last parameter is also an output: it's left holding the text after the closing
    // parenthesis.
    EXPECT_EQ(f.ConvertirParametros("Num1+Num2+...", "Num1,Num2,...", resto), "(1)+(2)+(3)");
    EXPECT_EQ(resto, "+4");
    resto = "(1,2)";
    // A missing argument leaves empty parentheses.
    EXPECT_EQ(f.ConvertirParametros("a-b-c", "a,b,c", resto), "(1)-(2)-()");
    resto = "((1,5))";
    EXPECT_EQ(f.ConvertirParametros("Num*2", "Num", resto), "((1))*2");
    resto = "sin paréntesis";
    EXPECT_EQ(f.ConvertirParametros("Num*2", "Num", resto), "");
    // One parameter stops being replaced once the formula has 3072 characters.
    resto = "(7)";
    QString larga;
    for (int i = 0; i < 2000; ++i)
        larga += "Num+";
    const QString hecha = f.ConvertirParametros(larga, "Num", resto);
    // Num and (7) have the same length, so replacing doesn't shift the text, and the first Num
    // left shows where it stopped.
    EXPECT_TRUE(hecha.startsWith("(7)+(7)+"));
    EXPECT_TRUE(hecha.endsWith("Num+"));
    EXPECT_LT(hecha.indexOf("Num"), 3100);

    EXPECT_EQ(f.FunctionVal("3+4"), "3+4");
    // A value followed by more text is put in parentheses; one that makes up the whole result, as
    // in the next check, stays bare.
    EXPECT_EQ(f.FunctionVal("@Sqr((16))+1"), "(4)+1");
    EXPECT_EQ(f.FunctionVal("@Max((1),(2))"), "2");
    EXPECT_EQ(f.FunctionVal("@Max((1))"), "(1)");
    EXPECT_EQ(f.FunctionVal("@Max(xyz,1)"), kMensaje);
    EXPECT_THROW(f.FunctionVal("@Sqr((-1))"), std::domain_error);
    EXPECT_THROW(f.FunctionVal("@Log((0))"), std::domain_error);
    // 10^10 doesn't fit in 32 bits, the width that Dec2Hex(-1) = FFFFFFFF shows.
    EXPECT_THROW(f.Formula("Hex(10000000000)"), std::overflow_error);
    for (int i = 0; i < 20; ++i) {
        const QString r = f.Formula("Rnd");
        bool ok = false;
        const double v = QString(r).replace(u',', u'.').toDouble(&ok);
        ASSERT_TRUE(ok) << r.toStdString();
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
}

TEST(Formula, BinaryDigits)
{
    cFormulas f;
    EXPECT_EQ(f.Dec2Bin(5, 4), "0101");
    // A negative number gives the low digits of its two's complement.
    EXPECT_EQ(f.Dec2Bin(-1, 4), "1111");
    EXPECT_EQ(f.Dec2Bin(5, 0), "");
    EXPECT_EQ(f.Dec2Bin(5, 31), "0000000000000000000000000000101");
    // The message names the highest power needed, one less than the number of digits: 32 digits
    // reach 2^31, which a signed 32-bit integer can't hold.
    EXPECT_EQ(f.Dec2Bin(5, 32), "Error: Desbordamiento, al convertir 2^31");
    EXPECT_EQ(f.Bin2Dec("101"), 5);
    EXPECT_EQ(f.Bin2Dec("1 0 1"), 5);    // a blank takes no place
    EXPECT_EQ(f.Bin2Dec("1x1"), 5);      // other characters are zeros
    EXPECT_EQ(f.Bin2Dec(""), 0);
    // 63 ones are the largest signed 64-bit value; one more digit must throw instead of wrapping
    // to a negative number.
    EXPECT_EQ(f.Bin2Dec(QString(63, u'1')), 0x7FFFFFFFFFFFFFFFLL);
    EXPECT_THROW(f.Bin2Dec(QString(64, u'1')), std::overflow_error);
}
