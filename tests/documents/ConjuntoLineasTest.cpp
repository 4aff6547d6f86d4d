/*
 * Checks how sets of lines in documentoaux get their number, keep it and give it up, with several
 * stations working on one table. A set is the group of rows sharing a FolioTabla, and 0 there
 * means a row without a set. A new number is the highest one present plus one; it goes to a writer
 * callback and is kept only if that callback succeeds and leaves at least one row. Nothing but the
 * rows reserves a number, so deleting the highest set frees it again. Most tests therefore empty
 * the table first and can then name the exact number they expect.
 */
#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "documents/ConjuntoLineas.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Reports success instead of asserting, so it can serve directly as a writer's result. The
// connection is a parameter because the threaded tests write through their own.
bool Linea(Conexion& conexion, const QString& folio, const QString& estacion = u"CAJA1"_s)
{
    ConjuntoDatos rs;
    return EjecutarConsulta(conexion, rs,
                            u"INSERT INTO documentoaux (Codigo, FolioTabla, DocumentoTabla, "
                            "ComputadoraTabla) VALUES ('A', ?, 'venta', ?)"_s,
                            {folio.toLongLong(), estacion});
}

qlonglong Contar(Conexion& conexion, const QString& sql)
{
    return conexion.ValorEscalar(sql).toLongLong();
}

class ConjuntoLineasTest : public ::testing::Test
{
protected:
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    ConjuntoLineas conjuntos{c};

    // Takes a number with the smallest valid writer, one that inserts a single line. The result is
    // the number as text, or empty if none was taken.
    QString Nuevo()
    {
        return conjuntos.NuevoFolioTabla([&](const QString& folio) { return Linea(c, folio); });
    }
};

} // namespace

// The rows 3, 7 and 0 make the next number 8. The 7 belongs to another station, so the maximum
// runs over the whole table and not per station. After the sets and the loose row are gone,
// counting starts at 1 again.
TEST_F(ConjuntoLineasTest, MayorMasUnoYUnoSiVacia)
{
    Sembrar(c, {u"DELETE FROM documentoaux"_s});
    EXPECT_EQ(Nuevo(), u"1"_s);
    Sembrar(c, {u"DELETE FROM documentoaux"_s});
    ASSERT_TRUE(Linea(c, u"3"_s));
    ASSERT_TRUE(Linea(c, u"7"_s, u"OTRA"_s));
    ASSERT_TRUE(Linea(c, u"0"_s));
    EXPECT_EQ(Nuevo(), u"8"_s);
    EXPECT_TRUE(conjuntos.Descartar(u"3"_s));
    EXPECT_TRUE(conjuntos.Descartar(u"7"_s));
    EXPECT_TRUE(conjuntos.Descartar(u"8"_s));
    EXPECT_TRUE(conjuntos.BorrarSinConjunto());
    EXPECT_EQ(Nuevo(), u"1"_s);
}

TEST_F(ConjuntoLineasTest, UnidadFallidaNoDejaNadaYDevuelveElNumero)
{
    Sembrar(c, {u"DELETE FROM documentoaux"_s});
    ASSERT_TRUE(Linea(c, u"4"_s));
    // The writer inserts its row and then reports failure, so the row really exists for a moment
    // and has to be rolled back. The 5 stays free and the last call in this test takes it.
    const QString fallido = conjuntos.NuevoFolioTabla([&](const QString& folio) {
        EXPECT_EQ(folio, u"5"_s);
        return Linea(c, folio) && false;
    });
    EXPECT_TRUE(fallido.isEmpty());
    EXPECT_EQ(Contar(c, u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=5"_s), 0);
    // A writer that writes no row of the set takes no number either.
    EXPECT_TRUE(conjuntos.NuevoFolioTabla([](const QString&) { return true; }).isEmpty());
    EXPECT_EQ(Nuevo(), u"5"_s);
}

// Inside a caller's transaction the set isn't committed on its own. The caller does receive number
// 3, but when its work fails the row goes too, and the next request gets 3 again. A number taken
// this way counts only once the outer transaction succeeds.
TEST_F(ConjuntoLineasTest, DentroDeUnaUnidadSeVaConElla)
{
    Sembrar(c, {u"DELETE FROM documentoaux"_s});
    ASSERT_TRUE(Linea(c, u"2"_s));
    QString tomado;
    const ResultadoTransaccion fuera = EjecutarEnTransaccion(c, [&] {
        tomado = Nuevo();
        return false; // the caller's work fails after the set was written
    });
    EXPECT_FALSE(fuera);
    EXPECT_EQ(tomado, u"3"_s);
    EXPECT_EQ(Contar(c, u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=3"_s), 0);
    EXPECT_EQ(Nuevo(), u"3"_s);
}

TEST_F(ConjuntoLineasTest, DieciseisConexionesALaVez)
{
    Sembrar(c, {u"DELETE FROM documentoaux"_s});
    constexpr int estaciones = 16;
    std::vector<std::unique_ptr<Conexion>> conexiones;
    // The connections are opened here one after another, so the threads compete only for the
    // numbers.
    for (int i = 0; i < estaciones; ++i)
        conexiones.push_back(bd.NuevaConexion());
    std::vector<QString> numeros(estaciones);
    std::atomic<int> listas{0};
    std::vector<std::thread> hilos;
    for (int e = 0; e < estaciones; ++e)
        hilos.emplace_back([&, e] {
            Conexion& suya = *conexiones[e];
            ConjuntoLineas propio(suya);
            ++listas;
            // Waits until all the threads are ready, so that the requests overlap instead of
            // running one after another.
            while (listas < estaciones)
                std::this_thread::yield();
            // Each thread writes its own element and the vector isn't resized meanwhile, so no
            // lock is needed.
            numeros[e] = propio.NuevoFolioTabla([&](const QString& folio) {
                return Linea(suya, folio, u"E"_s + QString::number(e));
            });
        });
    for (std::thread& hilo : hilos)
        hilo.join();
    std::set<qlonglong> distintos;
    for (const QString& numero : numeros) {
        EXPECT_FALSE(numero.isEmpty());
        distintos.insert(numero.toLongLong());
    }
    EXPECT_EQ(distintos.size(), std::size_t(estaciones));
    // Sixteen different numbers with 16 as the highest means exactly 1 to 16, without a gap. A
    // failed request would come in as 0 and show up here too.
    EXPECT_EQ(*distintos.rbegin(), estaciones);
    EXPECT_EQ(Contar(c, u"SELECT COUNT(DISTINCT FolioTabla) FROM documentoaux"_s), estaciones);
}

// Rows with FolioTabla 0 go whichever station wrote them, and numbered sets stay, again for both
// stations.
TEST_F(ConjuntoLineasTest, RefrescoBorraSoloLosSinConjunto)
{
    Sembrar(c, {u"DELETE FROM documentoaux"_s});
    ASSERT_TRUE(Linea(c, u"0"_s, u"CAJA1"_s));
    ASSERT_TRUE(Linea(c, u"0"_s, u"CAJA2"_s));
    ASSERT_TRUE(Linea(c, u"2"_s, u"CAJA1"_s));
    ASSERT_TRUE(Linea(c, u"3"_s, u"CAJA2"_s));
    EXPECT_TRUE(conjuntos.BorrarSinConjunto());
    EXPECT_EQ(Filas(c,
                    u"SELECT FolioTabla, ComputadoraTabla FROM documentoaux "
                    "ORDER BY FolioTabla"_s),
              (std::vector<std::string>{"2 | CAJA1", "3 | CAJA2"}));
}

// Serials and pedimentos hang on the set number, so they must go with the set; left behind, they
// would attach to the next set that receives the same number.
TEST_F(ConjuntoLineasTest, DescartarYLiberarBorranSeriesYPedimentos)
{
    Sembrar(c,
            {u"DELETE FROM documentoaux"_s, u"DELETE FROM serieaux"_s,
             u"DELETE FROM pedimentoaux"_s,
             u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('A', '2'), ('A', '3')"_s,
             u"INSERT INTO pedimentoaux (Codigo, FolioTabla) VALUES ('A', '2'), ('A', '3')"_s});
    ASSERT_TRUE(Linea(c, u"2"_s));
    ASSERT_TRUE(Linea(c, u"3"_s));
    // Set 3 still has a line: releasing leaves it whole.
    EXPECT_FALSE(conjuntos.LiberarSiVacio(u"3"_s));
    EXPECT_EQ(Contar(c, u"SELECT COUNT(*) FROM serieaux WHERE FolioTabla='3'"_s), 1);

    EXPECT_TRUE(conjuntos.Descartar(u"2"_s));
    for (const QString& tabla : {u"documentoaux"_s, u"serieaux"_s, u"pedimentoaux"_s}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(Contar(c, u"SELECT COUNT(*) FROM %1 WHERE FolioTabla=2"_s.arg(tabla)), 0);
        EXPECT_EQ(Contar(c, u"SELECT COUNT(*) FROM %1 WHERE FolioTabla=3"_s.arg(tabla)), 1);
    }
}

TEST_F(ConjuntoLineasTest, ReemplazarVaciaElConjuntoYConservaSuNumero)
{
    Sembrar(c,
            {u"DELETE FROM documentoaux"_s, u"DELETE FROM serieaux"_s,
             u"DELETE FROM pedimentoaux"_s,
             u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('A', '2'), ('A', '3')"_s,
             u"INSERT INTO pedimentoaux (Codigo, FolioTabla) VALUES ('A', '2'), ('A', '3')"_s});
    ASSERT_TRUE(Linea(c, u"2"_s));
    ASSERT_TRUE(Linea(c, u"2"_s));
    ASSERT_TRUE(Linea(c, u"3"_s));
    // Writes under another station name, which tells the new lines from the old ones of CAJA1 in
    // the grouped result.
    const auto dosLineas = [&](const QString& folio) {
        return Linea(c, folio, u"NUEVA"_s) && Linea(c, folio, u"NUEVA"_s);
    };
    EXPECT_EQ(conjuntos.Reemplazar(u"2"_s, dosLineas), u"2"_s);
    EXPECT_EQ(Filas(c,
                    u"SELECT FolioTabla, ComputadoraTabla, COUNT(*) FROM documentoaux "
                    "GROUP BY FolioTabla, ComputadoraTabla ORDER BY FolioTabla"_s),
              (std::vector<std::string>{"2 | NUEVA | 2", "3 | CAJA1 | 1"}));
    for (const QString& tabla : {u"serieaux"_s, u"pedimentoaux"_s}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(Contar(c, u"SELECT COUNT(*) FROM %1 WHERE FolioTabla=2"_s.arg(tabla)), 0);
        EXPECT_EQ(Contar(c, u"SELECT COUNT(*) FROM %1 WHERE FolioTabla=3"_s.arg(tabla)), 1);
    }

    // Without a set a new number is taken; a writer that writes nothing leaves no set.
    EXPECT_EQ(conjuntos.Reemplazar(u"0"_s, dosLineas), u"4"_s);
    EXPECT_EQ(conjuntos.Reemplazar(u"0"_s, [](const QString&) { return true; }), u"0"_s);
    EXPECT_EQ(conjuntos.Reemplazar(u"4"_s, [](const QString&) { return true; }), u"0"_s);
    EXPECT_EQ(Contar(c, u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=4"_s), 0);

    // A failed writer changes nothing.
    EXPECT_TRUE(
        conjuntos.Reemplazar(u"2"_s, [&](const QString& folio) { return Linea(c, folio) && false; })
            .isEmpty());
    EXPECT_EQ(Contar(c, u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=2"_s), 2);
}

// Replacing deletes the set's rows before writing new ones. If another station could see the table
// in between, the highest number plus one might be 1 again and both would share it. Sixty
// replacements run against a station that keeps taking and discarding numbers to catch that.
TEST_F(ConjuntoLineasTest, ReemplazarMientrasOtraEstacionTomaNumeros)
{
    Sembrar(c, {u"DELETE FROM documentoaux"_s});
    const QString propio = Nuevo();
    ASSERT_EQ(propio, u"1"_s);
    const std::unique_ptr<Conexion> otra = bd.NuevaConexion();
    std::atomic<bool> fin{false};
    std::vector<QString> tomados;
    std::thread estacion([&] {
        ConjuntoLineas suyos(*otra);
        while (!fin) {
            const QString numero = suyos.NuevoFolioTabla(
                [&](const QString& folio) { return Linea(*otra, folio, u"OTRA"_s); });
            tomados.push_back(numero);
            // Each set is given up at once, so the window's set is often the highest.
            if (!numero.isEmpty())
                suyos.Descartar(numero);
        }
    });
    // EXPECT is used rather than ASSERT because returning from here would destroy a thread that is
    // still joinable, which ends the whole program.
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(
            conjuntos.Reemplazar(propio, [&](const QString& folio) { return Linea(c, folio); }),
            propio);
    fin = true;
    // `tomados` is filled by the thread without a lock, so it may be read only after this join.
    estacion.join();
    // If the station had taken nothing, the comparison below would pass without having tested the
    // overlap.
    EXPECT_FALSE(tomados.empty());
    for (const QString& numero : tomados)
        EXPECT_NE(numero, propio);
    EXPECT_EQ(Filas(c, u"SELECT FolioTabla, ComputadoraTabla FROM documentoaux"_s),
              (std::vector<std::string>{"1 | CAJA1"}));
}
