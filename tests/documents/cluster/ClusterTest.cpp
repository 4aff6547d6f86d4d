// The units of work, the numbering and the saves on a three-node Galera cluster, with the
// stations spread over its nodes.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/folios/clsObtenerFolios.h"
#include "documents/CancelarDocumento.h"
#include "documents/cluster/Cluster.h"
#include "documents/cluster/EstacionesVenta.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int estaciones = 12; // four per node
// Kept in alphabetical order, because ComprobarNodos builds its expected rows in this order and
// compares them with a query sorted by code.
const QStringList productos{u"P1"_s, u"P2"_s, u"P3"_s, u"P4"_s, u"P5"_s};
constexpr double existenciasIniciales = 100000;

int NodoDe(int estacion)
{
    // Stations 0, 1, 2, 3 go to nodes 1, 2, 3, 1, and so on; node 3 therefore has stations 2, 5, 8
    // and 11.
    return estacion % Cluster::nodos + 1;
}

// What must be the same on every node: each table's shape, keys and rows.
std::vector<std::string> Huella(Conexion& c)
{
    // Every query here has a fixed order or reads a single table, so two nodes with the same
    // content give equal vectors and a plain comparison is enough.
    std::vector<std::string> huella =
        Filas(c,
              u"SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, "
              "'-'), COLUMN_KEY FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE() "
              "ORDER BY TABLE_NAME, ORDINAL_POSITION"_s);
    // SEQ_IN_INDEX makes the order of the columns within a key part of the comparison, which
    // COLUMN_KEY above does not show.
    const std::vector<std::string> indices =
        Filas(c,
              u"SELECT TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME FROM "
              "information_schema.STATISTICS WHERE TABLE_SCHEMA=DATABASE() "
              "ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"_s);
    huella.insert(huella.end(), indices.begin(), indices.end());
    for (const std::string& tabla : Filas(c,
                                          u"SELECT TABLE_NAME FROM information_schema.TABLES "
                                          "WHERE TABLE_SCHEMA=DATABASE() ORDER BY TABLE_NAME"_s)) {
        // The checksum stands for the table's rows, so data is compared without fetching it. The
        // result also carries the database name, which is the same on all the nodes.
        const std::vector<std::string> suma =
            Filas(c, u"CHECKSUM TABLE `%1`"_s.arg(QString::fromStdString(tabla)));
        huella.insert(huella.end(), suma.begin(), suma.end());
    }
    return huella;
}

// The counts and stock the saving runs leave, as one node sees them.
std::vector<std::string> Cuentas(Conexion& c)
{
    // Scalar subqueries put all the counts in one row. Nothing here says which values are right:
    // ComprobarNodos compares the result of nodes 2 and 3 with that of node 1.
    std::vector<std::string> cuentas =
        Filas(c,
              u"SELECT (SELECT COUNT(*) FROM documentoventa), (SELECT COUNT(*) FROM "
              "documentodescripcion), (SELECT COUNT(*) FROM cobro), (SELECT COUNT(*) FROM "
              "documentoventa WHERE Estado_Documento='Cancelado'), (SELECT COUNT(*) FROM "
              "documentoaux), (SELECT Valor FROM dato WHERE Dato='ControlDocumento')"_s);
    const std::vector<std::string> existencias =
        Filas(c,
              u"SELECT Codigo_producto, Existencias_producto FROM producto "
              "ORDER BY Codigo_producto"_s);
    cuentas.insert(cuentas.end(), existencias.begin(), existencias.end());
    return cuentas;
}

// Gives each test a new database with a session on it, and the steps the saving tests share:
// Catalogo fills the products, Corrida describes the run for GuardarNotasEnEstaciones, and
// ComprobarNodos compares the outcome on the three nodes. The static forms take the connection or
// database name, for a test that makes databases of its own.
class ClusterTest : public ::testing::Test
{
protected:
    // The saving runs' catalogue: one customer, five products in plenty.
    void Catalogo() { Catalogo(c); }
    static void Catalogo(Conexion& c)
    {
        Sembrar(c, {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES ('C1','Uno')"_s});
        // Stock starts high enough that the runs do not use it up, and both tax rates are zero.
        for (const QString& codigo : productos)
            ASSERT_TRUE(c.Ejecutar(u"INSERT INTO producto (Codigo_producto,Nombre_producto,"
                                   "Existencias_producto,Categoria_producto,"
                                   "Costo_promedio_producto,Iva_producto,Ieps_producto) "
                                   "VALUES (?,?,?,'Producto',0,'0','0')"_s,
                                   {codigo, codigo, existenciasIniciales}))
                << c.UltimoError().Mensaje;
    }

    CorridaVentas Corrida(int notas) { return Corrida(notas, bd.Nombre()); }
    // The stations open on every node at once: each must have the base and its catalogue.
    static CorridaVentas Corrida(int notas, const QString& base)
    {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(Cluster::EsperarNodos(base));
        CorridaVentas corrida;
        // The position in cadenas is the station's number. The tests rely on this when they pass a
        // note's estacion to NodoDe to learn which node it was saved on.
        for (int n = 0; n < estaciones; ++n)
            corrida.cadenas << Cluster::CadenaEn(NodoDe(n), base);
        corrida.productos = productos;
        corrida.notasPorEstacion = notas;
        return corrida;
    }

    // Every node: each note header with its five lines and its one collection, the stock
    // exactly the start minus what the notes still standing sold, the counts the same.
    void ComprobarNodos(const std::vector<NotaDeEstacion>& guardadas,
                        const std::set<QString>& canceladas)
    {
        ComprobarNodos(guardadas, canceladas, bd.Nombre());
    }
    static void ComprobarNodos(const std::vector<NotaDeEstacion>& guardadas,
                               const std::set<QString>& canceladas, const QString& base)
    {
        // What a cancelled note sold is left out, since cancelling has to put the stock back. If
        // two notes sell 3 and 4 of P1 and the second is cancelled, 3 is counted and 99997 is
        // expected.
        std::map<QString, double> vendido;
        for (const NotaDeEstacion& nota : guardadas)
            if (!canceladas.contains(nota.folio))
                for (const auto& [codigo, cantidad] : nota.cantidades)
                    vendido[codigo] += cantidad;
        std::vector<std::string> esperadas;
        // A product nobody sold gets 0 from the map and is expected at its starting stock.
        // QString::number keeps six significant digits here, so 100000 is written in full but a
        // starting stock of 1000000 would come out as 1e+06 and match no row.
        for (const QString& codigo : productos)
            esperadas.push_back(
                codigo.toStdString() + " | "
                + QString::number(existenciasIniciales - vendido[codigo]).toStdString());
        std::vector<std::string> primero;
        for (int nodo = 1; nodo <= Cluster::nodos; ++nodo) {
            SCOPED_TRACE("node " + std::to_string(nodo));
            // Reads on this connection wait for the writes already committed in the cluster, so a
            // node that is merely behind is not taken for one that differs.
            const auto cx = Cluster::ConexionAlDia(nodo, base);
            ASSERT_TRUE(cx);
            EXPECT_EQ(Filas(*cx,
                            u"SELECT Codigo_producto, Existencias_producto FROM producto "
                            "ORDER BY Codigo_producto"_s),
                      esperadas);
            // The row count, the distinct folios and the distinct control numbers must all equal
            // the number of saved notes, so a number given twice shows up as a smaller second or
            // third figure.
            EXPECT_EQ(Filas(*cx,
                            u"SELECT COUNT(*), COUNT(DISTINCT Folio_Documento), "
                            "COUNT(DISTINCT Control_Documento), SUM(Estado_Documento="
                            "'Cancelado') FROM documentoventa"_s),
                      std::vector<std::string>{std::to_string(guardadas.size()) + " | "
                                               + std::to_string(guardadas.size()) + " | "
                                               + std::to_string(guardadas.size()) + " | "
                                               + std::to_string(canceladas.size())});
            // Nothing half-saved: a note has all its lines, and its collection unless cancelled.
            EXPECT_EQ(Filas(*cx,
                            u"SELECT v.Folio_Documento FROM documentoventa v WHERE "
                            "(SELECT COUNT(*) FROM documentodescripcion d WHERE "
                            "d.Folio=v.Folio_Documento AND d.Documento='venta')<>5 OR "
                            "(SELECT COUNT(*) FROM cobro WHERE Nota_cobro=v.Control_Documento)"
                            "<>IF(v.Estado_Documento='Cancelado', 0, 1)"_s),
                      std::vector<std::string>{});
            // The totals above would still agree if two notes had swapped numbers, so each note is
            // also looked up by the folio and control number its station was told.
            for (const NotaDeEstacion& nota : guardadas)
                EXPECT_EQ(cx->ValorEscalar(u"SELECT COUNT(*) FROM documentoventa WHERE "
                                           "Folio_Documento=? AND Control_Documento=?"_s,
                                           {nota.folio, nota.control.toLongLong()})
                              .toInt(),
                          1)
                    << "note " << nota.folio << " of station " << nota.estacion;
            // Covers what has no expected value above, such as the rows left in documentoaux and
            // the ControlDocumento counter: there it is enough that the nodes agree.
            const std::vector<std::string> cuentas = Cuentas(*cx);
            if (nodo == 1)
                primero = cuentas;
            else
                EXPECT_EQ(cuentas, primero);
        }
    }

    // The order of these three matters: c refers to the connection bd owns and sesion is built
    // from bd, so bd must be constructed first and destroyed last.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
};

// Notes whose result is unknown are left out along with the failed ones; a test that can have such
// notes must settle them itself.
std::vector<NotaDeEstacion> Guardadas(const ResultadoVentas& r)
{
    std::vector<NotaDeEstacion> guardadas;
    for (const NotaDeEstacion& nota : r.notas)
        if (nota.estado == ResultadoTransaccion::Estado::Confirmada)
            guardadas.push_back(nota);
    return guardadas;
}

// Text for a failed assertion's message. A station that could not open comes first, as it explains
// missing notes; the result is empty when nothing failed.
std::string PrimerFallo(const ResultadoVentas& r)
{
    for (const QString& fallo : r.fallosAlAbrir)
        return fallo.toStdString();
    for (const NotaDeEstacion& nota : r.notas)
        if (nota.estado != ResultadoTransaccion::Estado::Confirmada)
            return "station " + std::to_string(nota.estacion) + ": " + nota.mensaje.toStdString();
    return {};
}

void Informar(const char* que, qint64 reintentos, int unidades)
{
    // The cast is there because %lld needs exactly long long, whatever type qint64 is on the
    // platform.
    std::printf("%s: %lld certification conflicts retried in %d units of work\n", que,
                static_cast<long long>(reintentos), unidades);
    std::fflush(stdout);
}

} // namespace

TEST_F(ClusterTest, UnaBaseCreadaEnElNodo1EstaCompletaEnLosOtros)
{
    // What the cluster needs to replicate a table and certify its rows.
    EXPECT_EQ(Filas(c,
                    u"SELECT t.TABLE_NAME, t.ENGINE FROM information_schema.TABLES t "
                    "WHERE t.TABLE_SCHEMA=DATABASE() AND (t.ENGINE<>'InnoDB' OR NOT EXISTS "
                    "(SELECT 1 FROM information_schema.TABLE_CONSTRAINTS k WHERE "
                    "k.TABLE_SCHEMA=t.TABLE_SCHEMA AND k.TABLE_NAME=t.TABLE_NAME AND "
                    "k.CONSTRAINT_TYPE='PRIMARY KEY')) ORDER BY t.TABLE_NAME"_s),
              std::vector<std::string>{});
    const std::vector<std::string> esperada = Huella(c);
    // Two empty fingerprints would compare equal, so this makes sure the queries really found the
    // tables before the other nodes are compared.
    ASSERT_GT(esperada.size(), 100u);
    for (int nodo = 2; nodo <= Cluster::nodos; ++nodo) {
        SCOPED_TRACE("node " + std::to_string(nodo));
        const auto cx = Cluster::ConexionAlDia(nodo, bd.Nombre());
        ASSERT_TRUE(cx);
        EXPECT_EQ(Huella(*cx), esperada);
    }
}

TEST_F(ClusterTest, DoceEstacionesTomanNumerosSinRepetirNiSaltar)
{
    constexpr int porEstacion = 100;
    // Guards the three vectors below, which all the station threads fill.
    std::mutex candado;
    std::vector<qulonglong> controles;
    std::vector<int> folios;
    std::vector<std::string> errores;
    // The retry count keeps growing through the process, so the test reports the difference
    // between two readings.
    const qint64 antes = ReintentosDeTransacciones();
    const auto estacion = [&](int n) {
        // Each thread opens a connection of its own, as a separate station would.
        Conexion cx;
        if (!cx.Abrir(Cluster::CadenaEn(NodoDe(n), bd.Nombre()))) {
            std::lock_guard bloqueo(candado);
            errores.push_back(cx.UltimoError().Mensaje.toStdString());
            return;
        }
        clsObtenerFolios numeros(cx);
        for (int i = 0; i < porEstacion; ++i) {
            // A control number alone, then a folio in the unit of work that saves it.
            const QString control = numeros.ControlDelDocumento();
            QString folio;
            // The unit of work may be run again after a certification conflict. The folio is
            // therefore taken inside it, so that a retry replaces the number of the attempt that
            // was undone, and an empty folio makes it fail before anything is inserted.
            const ResultadoTransaccion hecho = EjecutarEnTransaccion(cx, [&] {
                folio = numeros.FolioDelDocumento(u"pedido"_s, u"documento"_s);
                return !folio.isEmpty()
                    && cx.Ejecutar(u"INSERT INTO documento (Control_Documento, Folio_Documento, "
                                   "Nombre_Documento) VALUES (?, ?, 'pedido')"_s,
                                   {control.toLongLong(), folio});
            });
            // Locked only once the database work is done; holding it earlier would make the
            // stations take turns and remove the contention the test is about.
            std::lock_guard bloqueo(candado);
            if (control.isEmpty() || !hecho) {
                errores.push_back("station " + std::to_string(n) + ": "
                                  + hecho.error.Mensaje.toStdString());
                return;
            }
            controles.push_back(control.toULongLong());
            folios.push_back(folio.toInt());
        }
    };
    std::vector<std::thread> hilos;
    for (int n = 0; n < estaciones; ++n)
        hilos.emplace_back(estacion, n);
    for (std::thread& hilo : hilos)
        hilo.join();
    // Two units for each number pair, the control number's and the one with folio and insert: 2 x
    // 12 x 100 = 2400.
    Informar("numbering", ReintentosDeTransacciones() - antes, 2 * estaciones * porEstacion);

    // Checked before the counts, so that a station that gave up is reported by its own message and
    // not as a wrong total.
    ASSERT_EQ(errores, std::vector<std::string>{});
    std::sort(controles.begin(), controles.end());
    std::sort(folios.begin(), folios.end());
    ASSERT_EQ(controles.size(), size_t(estaciones * porEstacion));
    // After sorting, a repeat or a gap breaks the run at its position: folios 1, 2, 2, 4 fail at i
    // = 2, where 3 is expected. Folios must start at 1, while control numbers may start anywhere
    // and are measured from the smallest.
    for (size_t i = 0; i < controles.size(); ++i) {
        ASSERT_EQ(controles[i], controles.front() + i) << "control numbers repeat or skip";
        // The query in the message runs only when the assertion fails, and then lists the folios
        // that more than one row holds.
        ASSERT_EQ(folios[i], int(i + 1))
            << "folios repeat or skip: "
            << ::testing::PrintToString(
                   Filas(c,
                         u"SELECT Folio_Documento, GROUP_CONCAT(No_Documento), "
                         "GROUP_CONCAT(Control_Documento) FROM documento GROUP BY Folio_Documento "
                         "HAVING COUNT(*)>1"_s));
    }
    for (int nodo = 1; nodo <= Cluster::nodos; ++nodo) {
        const auto cx = Cluster::ConexionAlDia(nodo, bd.Nombre());
        ASSERT_TRUE(cx);
        // Rows, distinct folios and the width of the control number range. All three are 12 x 100
        // = 1200 when the numbers on the node have no gaps.
        EXPECT_EQ(Filas(*cx,
                        u"SELECT COUNT(*), COUNT(DISTINCT Folio_Documento), "
                        "MAX(Control_Documento)-MIN(Control_Documento)+1 FROM documento "
                        "WHERE Nombre_Documento='pedido'"_s),
                  std::vector<std::string>{"1200 | 1200 | 1200"})
            << "node " << nodo;
    }
}

TEST_F(ClusterTest, DoceEstacionesGuardanYOtrosNodosCancelan)
{
    Catalogo();
    const ResultadoVentas r = GuardarNotasEnEstaciones(Corrida(20));
    Informar("saving", r.reintentos, r.Guardadas());
    ASSERT_EQ(r.Guardadas(), estaciones * 20) << PrimerFallo(r);
    const std::vector<NotaDeEstacion> guardadas = Guardadas(r);
    // Checks the saves alone first, so that a difference found after the cancellations comes from
    // them. It also makes each node apply the saved notes before other stations look for them
    // there.
    ComprobarNodos(guardadas, {});

    // Every other note of each station, cancelled by a station on the next node.
    std::mutex candado;
    std::set<QString> canceladas;
    std::vector<std::string> errores;
    const qint64 antes = ReintentosDeTransacciones();
    const auto estacion = [&](int n) {
        Conexion cx;
        // One node further than the station that saved, going round from 3 to 1: notes saved on
        // node 3 are cancelled from node 1.
        if (!cx.Abrir(Cluster::CadenaEn(NodoDe(n) % Cluster::nodos + 1, bd.Nombre()))) {
            std::lock_guard bloqueo(candado);
            errores.push_back(cx.UltimoError().Mensaje.toStdString());
            return;
        }
        int vez = 0;
        for (const NotaDeEstacion& nota : guardadas) {
            // vez advances only for this station's own notes, because the first condition cuts the
            // second short. Its notes 0, 2, 4 and so on are cancelled, 10 of 20.
            if (nota.estacion != n || vez++ % 2)
                continue;
            Documento documento;
            documento.TipoDocumento = u"venta"_s;
            documento.origen.NumeroControl = nota.control;
            documento.encabezado.folio = nota.folio;
            // Read from the node that cancels. It stays empty when the note is not found there,
            // and that is reported as an error below even if the cancellation succeeds.
            documento.NoDocumento =
                cx.ValorEscalar(u"SELECT No_Documento FROM documentoventa WHERE "
                                "Control_Documento=?"_s,
                                {nota.control.toLongLong()})
                    .toString();
            CancelarDocumento cancelacion(cx, documento, 0);
            const ResultadoTransaccion hecho =
                EjecutarEnTransaccion(cx, [&] { return cancelacion.Cancelar(); });
            // Protects both errores and canceladas, and is taken after the unit of work so that
            // the cancellations overlap.
            std::lock_guard bloqueo(candado);
            if (!hecho || documento.NoDocumento.isEmpty())
                errores.push_back(nota.folio.toStdString() + ": "
                                  + hecho.error.Mensaje.toStdString());
            else
                canceladas.insert(nota.folio);
        }
    };
    std::vector<std::thread> hilos;
    for (int n = 0; n < estaciones; ++n)
        hilos.emplace_back(estacion, n);
    for (std::thread& hilo : hilos)
        hilo.join();
    Informar("cancelling", ReintentosDeTransacciones() - antes, int(canceladas.size()));
    ASSERT_EQ(errores, std::vector<std::string>{});
    // Half of 240 notes, so 120. The exact half needs an even number of notes per station.
    ASSERT_EQ(canceladas.size(), guardadas.size() / 2);
    ComprobarNodos(guardadas, canceladas);
}

TEST_F(ClusterTest, UnNodoQueSeDetieneAMitadNoPierdeNadaGuardado)
{
    Catalogo();
    constexpr int notas = 30;
    constexpr int detenido = 3;
    CorridaVentas corrida = Corrida(notas);
    // The four stations of node 3 all reach note 5, but the node must be stopped once.
    std::once_flag unaVez;
    std::thread deteniendo;
    std::atomic<bool> bienDetenido = false;
    std::atomic<bool> yaDetenido = false;
    // A station of the node stops it after a few saves; its stations go on saving meanwhile.
    corrida.antesDeGuardar = [&](int estacion, int nota) {
        if (NodoDe(estacion) != detenido)
            return;
        if (nota == 5)
            std::call_once(unaVez, [&] {
                // The stop runs in a thread of its own, so the station that starts it goes on
                // saving while the node goes down.
                deteniendo = std::thread([&] {
                    // The result is stored before yaDetenido, which is set even when the stop
                    // fails; otherwise the stations waiting for it at their last note would never
                    // go on.
                    bienDetenido = Cluster::DetenerNodo(detenido);
                    yaDetenido = true;
                });
            });
        // A slow stop must not let the node's stations finish every note before it goes.
        if (nota == notas - 1)
            while (!yaDetenido)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    const ResultadoVentas r = GuardarNotasEnEstaciones(corrida);
    // Joined before any assertion can leave the test, because destroying a thread that is still
    // joinable ends the program. It is not joinable if no station of the node got as far as note
    // 5.
    if (deteniendo.joinable())
        deteniendo.join();
    ASSERT_TRUE(bienDetenido) << PrimerFallo(r);
    Informar("saving with a node stopped", r.reintentos, r.Guardadas());
    EXPECT_EQ(r.fallosAlAbrir, std::vector<QString>{});

    for (int n = 0; n < estaciones; ++n) {
        SCOPED_TRACE("station " + std::to_string(n));
        std::vector<const NotaDeEstacion*> suyas;
        for (const NotaDeEstacion& nota : r.notas)
            if (nota.estacion == n)
                suyas.push_back(&nota);
        // all_of is true for an empty list, so the number of notes is checked along with it below.
        const bool guardoTodo = std::all_of(suyas.begin(), suyas.end(), [](auto* nota) {
            return nota->estado == ResultadoTransaccion::Estado::Confirmada;
        });
        // Stations on the other two nodes must not notice the stop: all 30 of their notes are
        // confirmed.
        if (NodoDe(n) != detenido) {
            EXPECT_TRUE(guardoTodo && suyas.size() == size_t(notas)) << PrimerFallo(r);
            continue;
        }
        // The save it was making when the node went: a message for the cashier, and the
        // station stopped there.
        ASSERT_FALSE(suyas.empty());
        const NotaDeEstacion& ultima =
            **std::max_element(suyas.begin(), suyas.end(),
                               [](auto* a, auto* b) { return a->folioTabla < b->folioTabla; });
        ASSERT_NE(ultima.estado, ResultadoTransaccion::Estado::Confirmada);
        // The last note is the one that failed, so the saves completed are one fewer than the
        // notes.
        std::printf("station %d on the stopped node, after %zu saves: %s%s\n", n, suyas.size() - 1,
                    ultima.alTeclear ? "typing a line: " : "", qPrintable(ultima.mensaje));
        // The node may go while the station types: that failure is not a save's.
        if (ultima.alTeclear)
            continue;
        EXPECT_TRUE(ultima.mensaje.startsWith(u"No se pudo guardar el documento: se perdió"_s)
                    || ultima.mensaje.startsWith(u"Se perdió la conexión"_s))
            << ultima.mensaje;
        // The cashier's message must not carry the text that the database driver marks with this
        // prefix.
        EXPECT_FALSE(ultima.mensaje.contains(u"[ma-"_s)) << ultima.mensaje;
    }

    // The node has to be back before the final check, which opens a connection on all three.
    ASSERT_TRUE(Cluster::IniciarNodo(detenido));
    // A save whose answer was lost went in whole or not at all; count it in when it did. Its
    // working set tells: the save takes it along. Its control number does not: a save rolled
    // back frees the number for the next station's.
    std::vector<NotaDeEstacion> guardadas = Guardadas(r);
    // Node 1 stayed up throughout, and this connection waits for what the cluster committed, so
    // the working sets read below are current.
    const auto cx = Cluster::ConexionAlDia(1, bd.Nombre());
    ASSERT_TRUE(cx);
    // No rows left under the note's FolioTabla means the save went in, and rows still there mean
    // it was undone. Notes without a control number are passed over, since ComprobarNodos looks
    // each note up by it.
    for (const NotaDeEstacion& nota : r.notas)
        if (nota.estado == ResultadoTransaccion::Estado::Desconocida && !nota.control.isEmpty()
            && cx->ValorEscalar(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=?"_s,
                                {nota.folioTabla.toLongLong()})
                    .toInt()
                == 0)
            guardadas.push_back(nota);
    ComprobarNodos(guardadas, {});
}

TEST_F(ClusterTest, DoceEstacionesQueEmpiezanALaVezNoDetienenLosNodos)
{
    // Twelve stations at once on a new database, whose first writes the nodes apply slowly,
    // fill the nodes' queues of writes: a save queued behind a write that waited for the
    // save's locks stopped every node until something killed it.
    constexpr int rondas = 25;
    constexpr int notas = 3;
    double masLenta = 0;
    for (int ronda = 0; ronda < rondas; ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        // A new database each round, so that every run begins with its first writes. The fixture's
        // own database is not used by this test, which is why the name is passed to Corrida and
        // ComprobarNodos.
        BaseDePrueba nueva{VersionActual};
        Catalogo(nueva.ConexionPrueba());
        const ResultadoVentas r = GuardarNotasEnEstaciones(Corrida(notas, nueva.Nombre()));
        // 12 x 3 = 36 notes a round, and the first round that falls short ends the test.
        ASSERT_EQ(r.Guardadas(), estaciones * notas) << PrimerFallo(r);
        // A lock wait given up takes ten seconds.
        EXPECT_LT(r.segundos, 8);
        masLenta = std::max(masLenta, r.segundos);
        ComprobarNodos(Guardadas(r), {}, nueva.Nombre());
    }
    std::printf("%d new databases, %d notes each, the slowest run %.1f s\n", rondas,
                estaciones * notas, masLenta);
}
