#include "entry/Comisiones.h"

#include "data/Connections.h"
#include "platform/Clock.h"
#include "session/SessionContext.h"
#include "support/PeriodoDePrueba.h"
#include "support/QtPrinters.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

#include <bit>

using namespace sorteval;

namespace {

const QString Agente = QStringLiteral("20123456786");
const QString OtroAgente = QStringLiteral("27234567891");

class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale)
        : m_previous(regionalLocale()) {
        installRegionalLocale(locale);
    }
    ~ScopedLocale() { installRegionalLocale(m_previous); }

private:
    QLocale m_previous;
};

// Every stored row as "period agent month(type) game amount", in insertion order.
QStringList filas() {
    return test::FilasDe(QStringLiteral(
        "Select Periodo, Cast(NumeroDocumento As Integer), MesPago || '(' || typeof(MesPago) || "
        "')', CodigoJuego, Importe From Comisiones Order By rowid"));
}

class ComisionesTest : public ::testing::Test {
protected:
    void SetUp() override { test::EligoPeriodo(QStringLiteral("2024")); }

    using Result = SubjectCommissions::Result;

    test::TestInstallation installation;
    SubjectCommissions agente{Agente};
    SubjectCommissions otro{OtroAgente};
};

} // namespace

TEST_F(ComisionesTest, AddStoresTwoDigitMonthNumericGameAndRegionalAmount) {
    ScopedLocale coma(QLocale(QLocale::Spanish, QLocale::Argentina));
    EXPECT_EQ(
        agente.add({QStringLiteral("7"), QStringLiteral("001"), QStringLiteral("1234,50")}).result,
        Result::Stored);
    EXPECT_EQ(filas(), QStringList{QStringLiteral("2024 20123456786 07(text) 1 1234.5")});
}

TEST_F(ComisionesTest, SameMonthAndGameRefusedForTheAgentOnlyWithinThePeriod) {
    const CommissionEntry julio{QStringLiteral("07"), QStringLiteral("5"), QStringLiteral("10.00")};
    ASSERT_EQ(agente.add(julio).result, Result::Stored);
    EXPECT_EQ(
        agente.add({QStringLiteral("7"), QStringLiteral("005"), QStringLiteral("3.00")}).result,
        Result::Duplicate);
    EXPECT_EQ(SubjectCommissions::message(Result::Duplicate),
              QStringLiteral("El Código del Juego ya ha sido informado para el Mes de Pago."));
    EXPECT_EQ(otro.add(julio).result, Result::Stored);
    test::EligoPeriodo(QStringLiteral("2023"));
    EXPECT_EQ(agente.add(julio).result, Result::Stored);
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("2024 20123456786 07(text) 5 10"),
                                    QStringLiteral("2024 27234567891 07(text) 5 10"),
                                    QStringLiteral("2023 20123456786 07(text) 5 10")}));
}

TEST_F(ComisionesTest, ModifyChecksDuplicatesOnlyWhenTheKeyChanges) {
    ASSERT_EQ(
        agente.add({QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("1.00")}).result,
        Result::Stored);
    ASSERT_EQ(
        agente.add({QStringLiteral("02"), QStringLiteral("1"), QStringLiteral("2.00")}).result,
        Result::Stored);
    ASSERT_EQ(otro.add({QStringLiteral("03"), QStringLiteral("1"), QStringLiteral("3.00")}).result,
              Result::Stored);

    EXPECT_EQ(agente
                  .modify(QStringLiteral("01"), QStringLiteral("001"),
                          {QStringLiteral("1"), QStringLiteral("001"), QStringLiteral("9.99")})
                  .result,
              Result::Stored);
    EXPECT_EQ(agente
                  .modify(QStringLiteral("01"), QStringLiteral("001"),
                          {QStringLiteral("2"), QStringLiteral("001"), QStringLiteral("5.00")})
                  .result,
              Result::Duplicate);
    // Another agent's key is no duplicate of this one's.
    EXPECT_EQ(agente
                  .modify(QStringLiteral("02"), QStringLiteral("001"),
                          {QStringLiteral("3"), QStringLiteral("001"), QStringLiteral("4.00")})
                  .result,
              Result::Stored);
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("2024 20123456786 01(text) 1 9.99"),
                                    QStringLiteral("2024 20123456786 03(text) 1 4"),
                                    QStringLiteral("2024 27234567891 03(text) 1 3")}));
}

TEST_F(ComisionesTest, ModifyOfAVanishedRowWritesNothing) {
    ASSERT_EQ(otro.add({QStringLiteral("04"), QStringLiteral("7"), QStringLiteral("1.00")}).result,
              Result::Stored);
    EXPECT_EQ(agente
                  .modify(QStringLiteral("04"), QStringLiteral("007"),
                          {QStringLiteral("04"), QStringLiteral("7"), QStringLiteral("2.00")})
                  .result,
              Result::Missing);
    EXPECT_EQ(SubjectCommissions::message(Result::Missing),
              QStringLiteral("El Código del Juego no ha sido informado para el Mes de Pago"));
    EXPECT_EQ(filas(), QStringList{QStringLiteral("2024 27234567891 04(text) 7 1")});
}

TEST_F(ComisionesTest, AmountThatIsNoNumberIsRefused) {
    EXPECT_EQ(
        agente.add({QStringLiteral("04"), QStringLiteral("7"), QStringLiteral("1,2,3")}).result,
        Result::InvalidAmount);
    EXPECT_TRUE(filas().isEmpty());
}

TEST_F(ComisionesTest, DeletesStayWithinTheAgentAndThePeriod) {
    for (const QString& mes : {QStringLiteral("01"), QStringLiteral("02")}) {
        ASSERT_EQ(agente.add({mes, QStringLiteral("1"), QStringLiteral("1.00")}).result,
                  Result::Stored);
        ASSERT_EQ(otro.add({mes, QStringLiteral("1"), QStringLiteral("1.00")}).result,
                  Result::Stored);
    }
    test::EligoPeriodo(QStringLiteral("2023"));
    ASSERT_EQ(
        agente.add({QStringLiteral("01"), QStringLiteral("1"), QStringLiteral("1.00")}).result,
        Result::Stored);
    test::EligoPeriodo(QStringLiteral("2024"));

    agente.remove(QStringLiteral("02"), QStringLiteral("001"));
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("2024 20123456786 01(text) 1 1"),
                                    QStringLiteral("2024 27234567891 01(text) 1 1"),
                                    QStringLiteral("2024 27234567891 02(text) 1 1"),
                                    QStringLiteral("2023 20123456786 01(text) 1 1")}));
    agente.removeAll();
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("2024 27234567891 01(text) 1 1"),
                                    QStringLiteral("2024 27234567891 02(text) 1 1"),
                                    QStringLiteral("2023 20123456786 01(text) 1 1")}));
}

// The agent's total from the grid's rows adds the same amounts in the same order as a reading
// of the whole period does, to the last bit; ids of other rows among them add nothing.
TEST_F(ComisionesTest, TotalOverTheGridsRowsIsTheWholePeriodsSumToTheBit) {
    const char* const amounts[] = {"0.10", "1e16", "0.20", "-1e16", "0.30", "123.45"};
    int month = 1;
    for (const char* amount : amounts) {
        const QString mes = QStringLiteral("%1").arg(month++, 2, 10, QLatin1Char('0'));
        test::InsertoComision(QStringLiteral("2024"), Agente, mes, 1,
                              QString::fromLatin1(amount).toDouble());
        test::InsertoComision(QStringLiteral("2024"), OtroAgente, mes, 1, 7);
        test::InsertoComision(QStringLiteral("2023"), Agente, mes, 1, 5);
    }
    const QVariant whole = LocalDatabase().scalar(
        QStringLiteral("Select Sum(Importe) From Comisiones Where ") + session().PeriodFilter +
            QStringLiteral(" And NumeroDocumento = ?"),
        {Agente.toDouble()});
    const QueryModel grid(LocalDatabase(), agente.gridQuery());
    ASSERT_EQ(grid.rowCount(), 6);
    EXPECT_EQ(agente.total(grid.rowIds()), whole.toDouble());
    EXPECT_EQ(std::bit_cast<quint64>(agente.total(grid.rowIds())),
              std::bit_cast<quint64>(whole.toDouble()));

    std::vector<qint64> everyRow;
    Query rows = LocalDatabase().query(QStringLiteral("Select rowid From Comisiones"));
    while (rows.next())
        everyRow.push_back(rows.value(0).toLongLong());
    EXPECT_EQ(agente.total(everyRow), whole.toDouble());
    EXPECT_EQ(agente.total({}), 0);
}
