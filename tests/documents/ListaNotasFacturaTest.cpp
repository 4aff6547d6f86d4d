/*
 * Checks how each opened invoice note list gets a table of its own, named after the station plus a
 * three-digit number. The number is first worked out from the existing names alone, then tables
 * are created in a test database, and last two connections compete for the same names. A list's
 * number comes after the highest one taken, and once 999 is used, from the lowest gap.
 */
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/folios/ListasFactura.h"
#include "documents/ListaNotasFactura.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Pads the number to three digits: "caja" with 5 gives `foliosfactura_caja_005`.
QStringList Nombres(const QString& equipo, std::initializer_list<int> numeros)
{
    QStringList nombres;
    for (int n : numeros)
        nombres.append(PrefijoListasFactura(equipo) + u"%1"_s.arg(n, 3, 10, QChar(u'0')));
    return nombres;
}

class ListaNotasFacturaTest : public ::testing::Test
{
protected:
    void Crear(const QString& nombre)
    {
        // LIKE copies the columns and the indexes of the template, but no rows.
        ASSERT_TRUE(c.Ejecutar(u"CREATE TABLE "_s + nombre + u" LIKE foliosfactura"_s));
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
};

} // namespace

TEST(ListaNotasFacturaNumero, SiguienteDeLaMasAltaOElPrimerHueco)
{
    QStringList todas;
    for (int n = 1; n <= 999; ++n)
        todas += Nombres(u"caja"_s, {n});
    QStringList casiTodas = todas;
    // The list counts from 0, so position 411 holds number 412, the gap expected below.
    casiTodas.removeAt(411);
    // Gaps are ignored while 999 is free: 005 alone gives 6, not 1. With 1, 2, 4 and 999 taken the
    // answer is 3, and 0 means that no number is left. Names without exactly three digits after
    // the prefix do not count.
    const struct
    {
        const char* caso;
        QStringList existentes;
        int siguiente;
    } casos[] = {
        {"ninguna", {}, 1},
        {"001 y 002", Nombres(u"caja"_s, {1, 2}), 3},
        {"solo 005", Nombres(u"caja"_s, {5}), 6},
        {"las de caja2 no cuentan", Nombres(u"caja2"_s, {1, 7}) + Nombres(u"caja"_s, {3}), 4},
        {"ni nombres ajenos", {u"foliosfactura_caja_12"_s, u"foliosfactura_caja_0a9"_s}, 1},
        {"tras 999 el hueco menor", Nombres(u"caja"_s, {1, 2, 4, 999}), 3},
        {"tras 999 sin 001", Nombres(u"caja"_s, {999}), 1},
        {"un solo hueco", casiTodas, 412},
        {"todas tomadas", todas, 0},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(ListaNotasFactura::SiguienteNumero(caso.existentes, u"caja"_s), caso.siguiente)
            << caso.caso;
}

TEST_F(ListaNotasFacturaTest, CadaEstacionNumeraSoloLasSuyas)
{
    Crear(u"foliosfactura_caja2_005"_s);
    // The existing table of "caja2" must not raise the numbers of "caja", although one name starts
    // with the other.
    EXPECT_EQ(ListaNotasFactura::Crear(c, u"caja"_s), u"foliosfactura_caja_001"_s);
    EXPECT_EQ(ListaNotasFactura::Crear(c, u"caja"_s), u"foliosfactura_caja_002"_s);
    EXPECT_EQ(ListaNotasFactura::Crear(c, u"caja2"_s), u"foliosfactura_caja2_006"_s);
    EXPECT_EQ(ListasFacturaDeEstacion(c, u"caja"_s),
              QStringList({u"foliosfactura_caja_001"_s, u"foliosfactura_caja_002"_s}));
    // Made like the template: the key refuses a second row of one note.
    ListaNotasFactura lista(c, u"foliosfactura_caja_001"_s);
    EXPECT_TRUE(lista.Agregar(7, u"venta   N7"_s));
    lista.Agregar(7, u"venta   N7"_s);
    EXPECT_EQ(c.ValorEscalar(u"SELECT COUNT(*) FROM foliosfactura_caja_001"_s).toInt(), 1);
    // A station name that cannot go into a statement makes no table.
    EXPECT_TRUE(ListaNotasFactura::Crear(c, u"caja;x"_s).isEmpty());
    EXPECT_TRUE(ListaNotasFactura::Crear(c, u"caja`"_s).isEmpty());
}

TEST_F(ListaNotasFacturaTest, TodasTomadasNoCreaNada)
{
    // One column is enough in these tables, as it is their names that take up the numbers.
    for (int n = 1; n <= 999; ++n)
        ASSERT_TRUE(c.Ejecutar(
            u"CREATE TABLE foliosfactura_caja_%1 (Numero int)"_s.arg(n, 3, 10, QChar(u'0'))));
    EXPECT_TRUE(ListaNotasFactura::Crear(c, u"caja"_s).isEmpty());
    ASSERT_TRUE(c.Ejecutar(u"DROP TABLE foliosfactura_caja_417"_s));
    EXPECT_EQ(ListaNotasFactura::Crear(c, u"caja"_s), u"foliosfactura_caja_417"_s);
}

TEST_F(ListaNotasFacturaTest, DosCopiasALaVezNuncaCompartenTabla)
{
    // Two copies on one station, each on its own connection, open at the same moment again
    // and again: every opening gets a table of its own.
    constexpr int vueltas = 15;
    // The second thread needs a connection of its own; sharing one would not test two stations'
    // copies competing.
    std::unique_ptr<Conexion> otra = bd.NuevaConexion();
    ASSERT_TRUE(otra);
    QStringList nombres[2];
    const auto abrir = [](Conexion& conexion, QStringList& hechas) {
        for (int i = 0; i < vueltas; ++i)
            hechas.append(ListaNotasFactura::Crear(conexion, u"caja"_s));
    };
    // std::thread copies its arguments, so the connection and the list go in through std::ref.
    // Each thread fills its own list, and both are read after the joins, which keeps them free of
    // data races.
    std::thread primera(abrir, std::ref(c), std::ref(nombres[0]));
    std::thread segunda(abrir, std::ref(*otra), std::ref(nombres[1]));
    primera.join();
    segunda.join();
    std::set<QString> distintas;
    for (const QStringList& hechas : nombres)
        for (const QString& nombre : hechas) {
            EXPECT_FALSE(nombre.isEmpty());
            distintas.insert(nombre);
        }
    // The set drops repeated names, so 30 entries mean that no two openings got the same table.
    EXPECT_EQ(distintas.size(), size_t(2 * vueltas));
    EXPECT_EQ(ListasFacturaDeEstacion(c, u"caja"_s).size(), 2 * vueltas);
}
