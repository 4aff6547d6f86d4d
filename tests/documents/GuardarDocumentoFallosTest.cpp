// Saves that fail, are cut or race another station: nothing half written, nothing twice.
#include "documents/GuardarDocumentoPrueba.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/db/EjecutarEnTransaccion.h"
#include "core/formapago/DatosCheque.h"
#include "documents/CancelarDocumento.h"
#include "documents/ConjuntoLineas.h"

// A trigger breaks the insert into cobro, and the test then looks at each place the save could
// have touched: headers, lines, collections, cheques, stock, the working set and the control
// counter. Once the trigger is gone the same AGuardar is saved again, which shows that a failure
// leaves the user's data fit for a second try.
TEST_F(GuardarDocumentoTest, UnaSentenciaQueFallaNoDejaNadaNiConsumeNumeros)
{
    // SQLSTATE 45000 is the general state for errors raised by SQL code. It is not a deadlock or a
    // lost connection, so running the transaction again could not cure it.
    Sembrar(c,
            {u"CREATE TRIGGER falla_cobro BEFORE INSERT ON cobro FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='prueba'"_s});
    Linea(c, u"31"_s, u"venta"_s, u"A"_s, 10, 100);
    // The counter is read before the save so that it can be compared afterwards; a changed value
    // would mean that a number was used up by a document that does not exist.
    const std::string control =
        Texto(c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s));
    AGuardar d = Documento(u"venta"_s, u"31"_s);
    Pagado(d, 600, {600, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    DatosCheque cheque;
    cheque.folio = u"777"_s;
    // The cheque gives the save one more table to write. Pagado must have run first, because pago
    // is dereferenced here.
    d.respuestas.pago->cheque = cheque;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    EXPECT_FALSE(r.Guardado());
    EXPECT_FALSE(r.mensaje.isEmpty());
    for (const QString& tabla :
         {u"documentoventa"_s, u"documentodescripcion"_s, u"cobro"_s, u"cheque"_s})
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM "_s + tabla), 0) << tabla;
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s),
              100);
    // The working line must survive the failure, otherwise the second save below would have
    // nothing to store.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=31"_s), 1);
    EXPECT_EQ(Texto(c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s)),
              control);

    Sembrar(c, {u"DROP TRIGGER falla_cobro"_s});
    const ResultadoGuardado otra = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(otra.Guardado()) << otra.mensaje;
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
    // The stock drops from 100 to 90 once; 80 would mean that the failed try had kept its ten
    // pieces.
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s), 90);
    // The cheque names the collection folio just taken.
    EXPECT_EQ(
        Filas(c, u"SELECT COUNT(*) FROM cheque h JOIN cobro b ON h.Cobro_cheque=b.Folio_cobro"_s),
        std::vector<std::string>{"1"});
}

// Two threads with a connection each save six sales, and each sale takes one A and one B. Station
// 0 types A before B and station 1 types B before A, which is the classic way for two transactions
// to wait for each other.
TEST_F(GuardarDocumentoTest, DosEstacionesAlMismoTiempo)
{
    // Opposite product order: the runner's retry absorbs the deadlock; numbers stay distinct.
    constexpr int porEstacion = 6;
    std::vector<std::string> errores;
    std::mutex candado;
    std::set<QString> folios, controles;
    // This counter is atomic because a failed Abrir raises it without holding the mutex.
    std::atomic<int> fallidos = 0;
    const auto estacion = [&](int n) {
        Conexion cx;
        if (!cx.Abrir(c.Cadena())) {
            ++fallidos;
            return;
        }
        for (int i = 0; i < porEstacion; ++i) {
            // The sets never overlap: station 0 uses 1000 to 1005 and station 1 uses 1100 to 1105.
            const QString set = QString::number(1000 + n * 100 + i);
            const QString primero = n == 0 ? u"A"_s : u"B"_s;
            const QString segundo = n == 0 ? u"B"_s : u"A"_s;
            for (const QString& codigo : {primero, segundo})
                cx.Ejecutar(u"INSERT INTO documentoaux (Codigo,Descripcion,Cantidad,Precio,"
                            "Importe,Actualizados,FolioTabla,DocumentoTabla,ComputadoraTabla) "
                            "VALUES (?,?,1,10,10,0,?,'venta','caja1')"_s,
                            {codigo, codigo, set.toLongLong()});
            AGuardar d = Documento(u"venta"_s, set);
            const ResultadoGuardado r = GuardarPrueba(cx).Guardar(d);
            // The lock is taken after Guardar returns, so the saves really run at the same time
            // and only the shared containers are guarded. Taking it earlier would queue the
            // stations and remove the race being tested.
            std::lock_guard bloqueo(candado);
            if (!r.Guardado()) {
                ++fallidos;
                errores.push_back(r.mensaje.toStdString());
                continue;
            }
            folios.insert(r.folio);
            controles.insert(r.control);
        }
    };
    std::thread uno(estacion, 0), dos(estacion, 1);
    uno.join();
    dos.join();
    EXPECT_EQ(fallidos, 0) << (errores.empty() ? "" : errores.front());
    // A QSet-like count works here because std::set drops duplicates: twelve saves must leave
    // twelve folios and twelve control numbers, and a repeated one would make the set smaller.
    EXPECT_EQ(folios.size(), 2u * porEstacion);
    EXPECT_EQ(controles.size(), 2u * porEstacion);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 2 * porEstacion);
    // A and B start at 100 each, 200 together. Twelve sales take two pieces each, 24 in total, so
    // 176 must remain; a lost update would leave more.
    EXPECT_EQ(Numero(u"SELECT SUM(Existencias_producto) FROM producto"_s), 200 - 4 * porEstacion);
}

TEST_F(GuardarDocumentoTest, VentasYCancelacionesDeLosMismosProductosNoSeInterbloquean)
{
    // Four stations sell the same three products, one of which groups a fourth, typing them in
    // every order, and cancel every other note they saved: the locks are taken in one order,
    // so nobody's unit of work has to run again.
    Producto(u"KIT"_s, 100);
    Producto(u"ELEM"_s, 100);
    // Selling one KIT also takes two ELEM, as the final stock check shows, so a sale locks a
    // product that is not among its typed lines.
    Sembrar(c, {u"INSERT INTO agrupacion VALUES ('KIT','ELEM',2,1)"_s});
    // The numbering rows exist before the stations race (their first insert is another story).
    Linea(c, u"90"_s, u"venta"_s, u"A"_s, 1, 10);
    AGuardar primera = Documento(u"venta"_s, u"90"_s);
    Pagado(primera, 10, {10, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(GuardarPrueba(c).Guardar(primera).Guardado());

    constexpr int estaciones = 4;
    constexpr int porEstacion = 8;
    std::atomic<int> fallidos = 0;
    std::mutex candado;
    std::vector<std::string> errores;
    // The counter may already have moved before this point, so the test compares the difference
    // and not the value.
    const qint64 reintentosAntes = ReintentosDeTransacciones();
    const auto estacion = [&](int n) {
        Conexion cx;
        if (!cx.Abrir(c.Cadena())) {
            ++fallidos;
            return;
        }
        const QStringList codigos{u"A"_s, u"B"_s, u"KIT"_s};
        for (int i = 0; i < porEstacion; ++i) {
            const QString set = QString::number(2000 + n * 100 + i);
            for (int k = 0; k < 3; ++k) {
                // The index walks the three codes forwards for even stations and backwards for odd
                // ones, starting at n + i. With i = 0, station 0 types A, B, KIT and station 1
                // types B, A, KIT. Using 3 - k instead of -k keeps the sum from going negative, as
                // 1 + 0 - 2 would, since % keeps the sign in C++.
                const QString& codigo = codigos[(n + i + (n % 2 ? 3 - k : k)) % 3];
                cx.Ejecutar(u"INSERT INTO documentoaux (Codigo,Descripcion,Cantidad,Precio,"
                            "Importe,Actualizados,FolioTabla,DocumentoTabla,ComputadoraTabla) "
                            "VALUES (?,?,1,10,10,0,?,'venta','caja1')"_s,
                            {codigo, codigo, set.toLongLong()});
            }
            AGuardar d = Documento(u"venta"_s, set);
            Pagado(d, 30, {30, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            const ResultadoGuardado r = GuardarPrueba(cx).Guardar(d);
            bool bien = r.Guardado();
            // Notes with an even i are cancelled, four of the eight a station saves. The type is
            // written ::Documento because the plain name is the function that builds an AGuardar
            // here.
            if (bien && i % 2 == 0) {
                ::Documento nota;
                // The cancellation gets the note's type, its No_Documento read back by folio, and
                // the control and folio returned by the save.
                nota.TipoDocumento = u"venta"_s;
                nota.NoDocumento =
                    cx.ValorEscalar(u"SELECT No_Documento FROM documentoventa "
                                    "WHERE Folio_Documento=? AND Nombre_Documento='venta'"_s,
                                    {r.folio})
                        .toString();
                nota.origen.NumeroControl = r.control;
                nota.encabezado.folio = r.folio;
                CancelarDocumento cancelacion(cx, nota, 0);
                // Cancelar is run through EjecutarEnTransaccion, so a cancellation that had to be
                // repeated would show in the retry counter checked at the end.
                bien = bool(EjecutarEnTransaccion(cx, [&] { return cancelacion.Cancelar(); }));
            }
            if (!bien) {
                ++fallidos;
                // Only the vector needs the mutex; fallidos is atomic and is raised before the
                // lock.
                std::lock_guard bloqueo(candado);
                errores.push_back(r.mensaje.toStdString());
            }
        }
    };
    std::vector<std::thread> hilos;
    for (int n = 0; n < estaciones; ++n)
        hilos.emplace_back(estacion, n);
    // Every thread must be joined before its captured locals go out of scope and before the totals
    // are read.
    for (std::thread& hilo : hilos)
        hilo.join();

    EXPECT_EQ(fallidos, 0) << (errores.empty() ? "" : errores.front());
    // Zero is stricter than a successful outcome: a deadlock cured by a retry would leave correct
    // stock and still fail here.
    EXPECT_EQ(ReintentosDeTransacciones() - reintentosAntes, 0);
    // Four stations save eight notes each and cancel half of them, so 4 * 8 / 2 = 16 stay sold.
    constexpr int vendidas = estaciones * porEstacion / 2;
    // A ends at 100 - 1 - 16 = 83, the extra piece being the note saved before the race. B and KIT
    // end at 84, and ELEM at 100 - 2 * 16 = 68. A cancellation that failed to return the grouped
    // product would show in ELEM.
    EXPECT_EQ(Filas(c,
                    u"SELECT Codigo_producto, Existencias_producto FROM producto "
                    "ORDER BY Codigo_producto"_s),
              (std::vector<std::string>{"A | " + std::to_string(100 - 1 - vendidas),
                                        "B | " + std::to_string(100 - vendidas),
                                        "ELEM | " + std::to_string(100 - 2 * vendidas),
                                        "KIT | " + std::to_string(100 - vendidas)}));
    // The first note and the 16 that stand leave 17 collections, so a cancelled note must not keep
    // its own.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cobro"_s), 1 + vendidas);
}

TEST_F(GuardarDocumentoTest, UnaVentaNoEsperaAOtraEstacionQueGuardaOtrosProductos)
{
    // Another station is in the middle of saving its own set of product A: it holds its lines
    // and its product until its commit. A few rows in the working table and a small catalogue
    // are where a scan would reach them; this station's sale of product B waits for neither.
    Producto(u"C"_s, 100);
    // Set 91 belongs to the other station, 92 is the one sold here and 93 is discarded here. All
    // three share documentoaux, so a statement that finds its set by scanning the table would run
    // into the locked rows of 91.
    Linea(c, u"91"_s, u"venta"_s, u"A"_s, 1, 10);
    Linea(c, u"91"_s, u"venta"_s, u"C"_s, 1, 10);
    Linea(c, u"92"_s, u"venta"_s, u"B"_s, 2, 10);
    Linea(c, u"93"_s, u"venta"_s, u"B"_s, 1, 10);
    Conexion otra;
    ASSERT_TRUE(otra.Abrir(c.Cadena()));
    ASSERT_TRUE(otra.Ejecutar(u"START TRANSACTION"_s));
    // Each row by its key, so the other station holds those rows and no more.
    for (const std::string& numero :
         Filas(c, u"SELECT Numero FROM documentoaux WHERE FolioTabla=91"_s))
        ASSERT_TRUE(otra.Consultar(u"SELECT Numero FROM documentoaux WHERE Numero=? FOR UPDATE"_s,
                                   {QString::fromStdString(numero)}));
    // C is locked as well as A, so the locked products lie on both sides of B in code order.
    for (const QString& codigo : {u"A"_s, u"C"_s})
        ASSERT_TRUE(otra.Consultar(
            u"SELECT Codigo_producto FROM producto WHERE Codigo_producto=? FOR UPDATE"_s,
            {codigo}));
    // A lock wait now fails after one second instead of holding up the test for the server's usual
    // timeout.
    ASSERT_TRUE(c.Ejecutar(u"SET SESSION innodb_lock_wait_timeout=1"_s));
    const qint64 reintentosAntes = ReintentosDeTransacciones();

    AGuardar d = Documento(u"venta"_s, u"92"_s);
    Pagado(d, 20, {20, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    EXPECT_TRUE(r.Guardado()) << r.mensaje;
    // Discarding a set deletes working lines too, so it is checked against the same locks while
    // the other transaction is still open.
    EXPECT_TRUE(ConjuntoLineas(c).Descartar(u"93"_s));
    // This catches a save that first hit the timeout and then got through on a retry.
    EXPECT_EQ(ReintentosDeTransacciones() - reintentosAntes, 0);
    otra.Ejecutar(u"ROLLBACK"_s);

    // The two pieces of set 92 leave 98; the discarded set 93 was never sold and must not move
    // stock.
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='B'"_s), 98);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla IN (92,93)"_s), 0);
    // The other station rolled back and its two lines must still be there, untouched by the sale
    // or by the discard.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=91"_s), 2);
}

// The progress callback kills the save's own connection in the middle of the work. The save must
// still succeed, and one row in each table proves that the lost part was rolled back and not added
// to the second run.
TEST_F(GuardarDocumentoTest, UnaConexionCortadaAMitadSeGuardaUnaSolaVez)
{
    Conexion cx;
    ASSERT_TRUE(cx.Abrir(c.Cadena()));
    Linea(c, u"71"_s, u"venta"_s, u"A"_s, 10, 100);
    AGuardar d = Documento(u"venta"_s, u"71"_s);
    Pagado(d, 1000, {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    bool cortada = false;
    // The id is read through cx itself, before the save starts, because the kill is sent from the
    // other connection, c.
    const qlonglong id = cx.ValorEscalar(u"SELECT CONNECTION_ID()"_s).toLongLong();
    const ResultadoGuardado r = GuardarPrueba(cx).Guardar(d, [&](int hechos, int, const QString&) {
        // The flag limits the kill to one. A repeated run reports step 3 again, and without the
        // flag it would be cut again.
        if (hechos == 3 && !cortada) {
            cortada = true;
            MatarConexion(c, id);
        }
    });
    // Without this check the test could pass with no cut at all, for instance if step 3 were never
    // reported.
    ASSERT_TRUE(cortada);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cobro"_s), 1);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion"_s), 1);
    // Ten pieces leave the stock once, 100 to 90; a second application would give 80.
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s), 90);
}

TEST_F(GuardarDocumentoTest, ElConjuntoSeBorraConElGuardadoONadaSeGuarda)
{
    Linea(c, u"71"_s, u"venta"_s, u"A"_s, 2, 100);
    // The serial numbers typed for a set live in serieaux under the same set number, kept here as
    // text, and must disappear together with its lines.
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('A', '71')"_s));
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(Documento(u"venta"_s, u"71"_s));
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=71"_s), 0);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM serieaux WHERE FolioTabla='71'"_s), 0);

    // A set that cannot be deleted would be offered again and saved twice: nothing is saved.
    Linea(c, u"72"_s, u"venta"_s, u"A"_s, 1, 100);
    // The trigger refuses any deletion from documentoaux, so the save can write its rows but
    // cannot clear the set.
    ASSERT_TRUE(c.Ejecutar(u"CREATE TRIGGER conjunto_fijo BEFORE DELETE ON documentoaux "
                           "FOR EACH ROW SIGNAL SQLSTATE '45000' "
                           "SET MESSAGE_TEXT='no se borra'"_s))
        << c.UltimoError().Mensaje;
    const QString control =
        c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString();
    AGuardar d = Documento(u"venta"_s, u"72"_s);
    Pagado(d, 100, {100, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const ResultadoGuardado otra = GuardarPrueba(c).Guardar(d);
    EXPECT_FALSE(otra.Guardado());
    EXPECT_FALSE(otra.mensaje.isEmpty());
    // The one header is that of set 71, saved before the trigger existed.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
    // Set 71 was saved without a payment and the paid set 72 must be undone, so no collection
    // remains.
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cobro"_s), 0);
    // Set 71 took two pieces, 100 to 98. A 97 would mean that the piece of set 72 had been kept.
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s), 98);
    EXPECT_EQ(c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString(),
              control);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=72"_s), 1);
}

// The save has to look at the stored state of the document, since the copy held by the window
// still says nothing about the cancellation.
TEST_F(GuardarDocumentoTest, UnDocumentoCanceladoEntretantoNoSeGuarda)
{
    Linea(c, u"73"_s, u"venta"_s, u"A"_s, 1, 100);
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(Documento(u"venta"_s, u"73"_s));
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    // Another station cancels it while this one still shows it.
    Sembrar(c, {u"UPDATE documentoventa SET Estado_Documento='Cancelado'"_s});
    Linea(c, u"74"_s, u"venta"_s, u"A"_s, 5, 100);
    AGuardar d = Documento(u"venta"_s, u"74"_s);
    // With No_Documento and DocumentoModificado set, the save is a change to the stored sale and
    // not a new one.
    d.documento.NoDocumento =
        c.ValorEscalar(u"SELECT No_Documento FROM documentoventa"_s).toString();
    d.documento.DocumentoModificado = true;
    const ResultadoGuardado otra = GuardarPrueba(c).Guardar(d);
    EXPECT_FALSE(otra.Guardado());
    EXPECT_EQ(otra.mensaje,
              u"Este documento fue cancelado mientras lo tenías abierto; no se guardó."_s);
    // The new set is worth 5 * 100 = 500, so a total still at 100 shows that the cancelled header
    // was not rewritten.
    EXPECT_EQ(Filas(c, u"SELECT Total_Documento, Estado_Documento FROM documentoventa"_s),
              std::vector<std::string>{"100 | Cancelado"});
    // The first sale took one piece and the refused change takes none of its five, which leaves
    // 99.
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s), 99);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=74"_s), 1);
}

// When the connection is lost during a commit, the client cannot know whether it took effect.
// Comprobar answers that from the database, given the data and the numbers the save would have
// used, and the table below feeds it saves that did and did not happen.
TEST_F(GuardarDocumentoTest, LaComprobacionTrasUnaConfirmacionSinRespuesta)
{
    // A saved sale, then a line typed into the same set afterwards: the header tells.
    Linea(c, u"96"_s, u"venta"_s, u"A"_s, 1, 100);
    const AGuardar d = Documento(u"venta"_s, u"96"_s);
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    // A document with no set of its own is told by its header alone.
    const AGuardar sinConjunto = Documento(u"saldofavor"_s, u"0"_s);
    const ResultadoGuardado nota = GuardarPrueba(c).Guardar(sinConjunto);
    ASSERT_TRUE(nota.Guardado()) << nota.mensaje;
    ResultadoGuardado ajeno = r;
    ajeno.folio = u"999"_s;
    // Another window on the same set saved it under numbers of its own.
    ResultadoGuardado otraVentana = r;
    otraVentana.control = QString::number(r.control.toLongLong() + 1000);
    // A station whose name is longer than the header's column holds.
    AGuardar largo = Documento(u"venta"_s, u"97"_s);
    // A name cut by the column no longer equals the one in memory, so a plain comparison would
    // report a stored document as missing.
    largo.respuestas.estacion.computadora = u"estacion-de-mostrador-numero-3"_s;
    Linea(c, u"97"_s, u"venta"_s, u"A"_s, 1, 100);
    const ResultadoGuardado deLargo = GuardarPrueba(c).Guardar(largo);
    ASSERT_TRUE(deLargo.Guardado()) << deLargo.mensaje;

    struct Caso
    {
        const char* nombre;
        const AGuardar* datos;
        const ResultadoGuardado* resultado;
        bool lineaNueva;
        GuardarDocumento::Comprobado esperado;
    };
    using C = GuardarDocumento::Comprobado;
    // The order of the cases matters: the first two need set 96 without lines, and the line added
    // for the third stays there for the fifth. The pointers refer to locals declared above, which
    // outlive the loop.
    const std::vector<Caso> casos{
        {"conjunto borrado", &d, &r, false, C::Guardado},
        {"conjunto guardado por otra ventana", &d, &otraVentana, false, C::NoGuardado},
        {"línea tecleada después", &d, &r, true, C::Guardado},
        {"estación de nombre largo", &largo, &deLargo, true, C::Guardado},
        {"números de otra estación", &d, &ajeno, true, C::NoGuardado},
        {"sin conjunto, guardada", &sinConjunto, &nota, false, C::Guardado},
        {"sin conjunto, no guardada", &sinConjunto, &ajeno, false, C::NoGuardado},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString& set = caso.datos->documento.FolioTabla;
        // A line is added only when the set has none, so the later case on set 96 reuses the one
        // already typed.
        if (caso.lineaNueva
            && Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla="_s + set) == 0)
            Linea(c, set, u"venta"_s, u"B"_s, 1, 5);
        EXPECT_EQ(GuardarPrueba(c).Comprobar(*caso.datos, *caso.resultado), caso.esperado);
    }
}

TEST_F(GuardarDocumentoTest, UnConjuntoQueYaNoTieneLineasNoGuardaNada)
{
    // Two windows on one set: the other one saved it before this save, or is saving it while
    // this save runs (its deletion of the set not yet committed); or a saved document whose
    // new set is gone. Nothing is stored and no number is taken.
    enum class Otra
    {
        Antes,
        Entretanto,
        Modificado,
    };
    struct Caso
    {
        const char* nombre;
        Otra otra;
    };
    const std::vector<Caso> casos{
        {"guardado antes", Otra::Antes},
        {"guardándose entretanto", Otra::Entretanto},
        {"documento guardado", Otra::Modificado},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case reuses set 75, so the rows and the stock of the previous one are cleared
        // first. The control counter is not reset, which is why it is read again in every round.
        Sembrar(c,
                {u"DELETE FROM documentoventa"_s, u"DELETE FROM documentodescripcion"_s,
                 u"DELETE FROM cobro"_s, u"DELETE FROM documentoaux"_s,
                 u"UPDATE producto SET Existencias_producto=100"_s});
        Linea(c, u"75"_s, u"venta"_s, u"A"_s, 2, 100);
        AGuardar d = Documento(u"venta"_s, u"75"_s);
        Pagado(d, 200, {200, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        Conexion otra;
        ASSERT_TRUE(otra.Abrir(c.Cadena()));
        std::thread confirmar;
        // The other station deletes the set and holds the transaction open for half a second
        // before it commits. The save on c therefore starts while the deletion is pending, when a
        // plain read would still show the lines.
        if (caso.otra == Otra::Entretanto) {
            ASSERT_TRUE(otra.Ejecutar(u"START TRANSACTION"_s));
            ASSERT_TRUE(otra.Ejecutar(u"DELETE FROM documentoaux WHERE FolioTabla=75"_s));
            confirmar = std::thread([&otra] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                otra.Ejecutar(u"COMMIT"_s);
            });
        } else {
            // In the other two cases the set is really saved through otra first, so one sale
            // exists and its lines are gone.
            const ResultadoGuardado primero = GuardarPrueba(otra).Guardar(d);
            ASSERT_TRUE(primero.Guardado()) << primero.mensaje;
            // Here the save becomes a change to the stored sale and brings no payment of its own,
            // so the empty set is the one reason left to refuse it.
            if (caso.otra == Otra::Modificado) {
                d.documento.NoDocumento =
                    c.ValorEscalar(u"SELECT No_Documento FROM documentoventa"_s).toString();
                d.documento.DocumentoModificado = true;
                d.respuestas.pago.reset();
                d.respuestas.importePagado = 0;
            }
        }
        // This is empty for the pending deletion, where the other station stores no document, and
        // has one row in the other cases. The checks below use that to choose their expected
        // counts.
        const std::vector<std::string> antes =
            Filas(c, u"SELECT Folio_Documento, Total_Documento FROM documentoventa"_s);
        const QString control =
            c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString();
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        // The thread uses otra by reference, and destroying a joinable std::thread ends the
        // program, so it is joined before the round ends and before the results are checked.
        if (confirmar.joinable())
            confirmar.join();
        EXPECT_FALSE(r.Guardado());
        EXPECT_EQ(r.mensaje,
                  u"No hay Articulos en el documento: ya se guardó o se descartó desde otra "
                  "ventana. No se guardó nada."_s);
        EXPECT_EQ(Filas(c, u"SELECT Folio_Documento, Total_Documento FROM documentoventa"_s),
                  antes);
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cobro"_s), antes.empty() ? 0 : 1);
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion"_s), antes.empty() ? 0 : 1);
        // The stock is 100 where nobody sold, or 98 after the other window's sale of two; 96 would
        // mean that the same set was sold twice.
        EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s),
                  antes.empty() ? 100 : 98);
        EXPECT_EQ(
            c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString(),
            control);
    }
}
