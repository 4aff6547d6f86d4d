/*
 * Cancels saved documents on a real database and checks what each type gives back: stock, kit
 * elements, warehouse units, collections, payments, serial numbers and the state of related notes
 * and invoices. A test seeds rows with Producto, Encabezado and Linea, describes the same document
 * in memory with Guardado, and runs the cancellation inside EjecutarEnTransaccion. That wrapper
 * repeats the work after a deadlock and reports false when the cancellation is refused. The last
 * tests use a second connection as another station, to show that a document is reversed once and
 * that stale windows change nothing.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "documents/CancelarDocumento.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

/// A saved document to cancel, and the user's stock mode.
struct DocumentoACancelar
{
    Documento documento;
    // Chooses which stock column moves: with 0 a sale returns to Existencias_producto, with 1 to
    // Verificador_producto.
    quint8 modo = 0;
};

// The connection is a parameter so that the same document can also be cancelled from a second one.
CancelarDocumento Cancelacion(Conexion& conexion, const DocumentoACancelar& guardado)
{
    return CancelarDocumento(conexion, guardado.documento, guardado.modo);
}

class CancelarDocumentoTest : public ::testing::Test
{
protected:
    // The connection and the session depend on the database, so it is declared first and destroyed
    // last.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};

    void SetUp() override
    {
        // Adds two warehouses. The setting's name is the column in almacen and its value is the
        // name shown, so a document saved with "Tienda" belongs to Almacen03.
        Sembrar(c,
                {u"ALTER TABLE almacen ADD Almacen02 double default 0"_s,
                 u"ALTER TABLE almacen ADD Almacen03 double default 0"_s,
                 u"INSERT INTO dato VALUES ('Almacen02','Bodega','Texto')"_s,
                 u"INSERT INTO dato VALUES ('Almacen03','Tienda','Texto')"_s});
    }

    void Producto(const QString& codigo, double existencias,
                  const QString& categoria = u"Producto"_s)
    {
        // Both stock columns start equal, so a test can tell which of them a cancellation moved.
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO producto (Codigo_producto,Nombre_producto,"
                               "Existencias_producto,Verificador_producto,Categoria_producto,"
                               "Iva_producto,Ieps_producto) VALUES (?,?,?,?,?,'0','0')"_s,
                               {codigo, codigo, existencias, existencias, categoria}))
            << c.UltimoError().Mensaje;
    }

    void Encabezado(const QString& tabla, int no, int control, const QString& folio,
                    const QString& tipo, const QString& estado = QString(),
                    const QString& almacen = QString())
    {
        // The table name is joined into the text because it cannot be bound. The warehouse is
        // stored by its name, not by its number.
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO "_s + tabla
                                   + u" (No_Documento,Control_Documento,Folio_Documento,"
                                     "Nombre_Documento,Estado_Documento,AlmacenDe_documento) "
                                     "VALUES (?,?,?,?,?,?)"_s,
                               {no, control, folio, tipo, estado, almacen}))
            << c.UltimoError().Mensaje;
    }

    void Linea(const QString& folio, const QString& tipo, const QString& codigo,
               double actualizados)
    {
        // Folio and type together tie a line to its header. Actualizados is the quantity already
        // applied to stock, which is what a cancellation reverses.
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documentodescripcion (Folio,Documento,Codigo,"
                               "Descripcion,Cantidad,Actualizados) VALUES (?,?,?,?,?,?)"_s,
                               {folio, tipo, codigo, codigo, actualizados, actualizados}))
            << c.UltimoError().Mensaje;
    }

    DocumentoACancelar Guardado(const QString& tipo, int no, int control, const QString& folio,
                                quint8 modo = 0, const QString& almacen = QString())
    {
        // Builds the document only in memory and writes nothing, so number, control and folio have
        // to repeat those given to Encabezado.
        DocumentoACancelar guardado;
        Documento& documento = guardado.documento;
        documento.TipoDocumento = tipo;
        documento.NoDocumento = QString::number(no);
        documento.origen.NumeroControl = QString::number(control);
        documento.encabezado.folio = folio;
        documento.encabezado.almacen = almacen;
        guardado.modo = modo;
        return guardado;
    }

    bool Cancelar(const DocumentoACancelar& documento)
    {
        CancelarDocumento cancelacion = Cancelacion(c, documento);
        // The transaction makes a refused cancellation leave the tables as they were; the result
        // is false in that case.
        return bool(EjecutarEnTransaccion(c, [&] { return cancelacion.Cancelar(); }));
    }

    double Existencias(const QString& codigo, const QString& columna = u"Existencias_producto"_s)
    {
        return c
            .ValorEscalar(u"SELECT "_s + columna + u" FROM producto WHERE Codigo_producto=?"_s,
                          {codigo})
            .toDouble();
    }

    double EnAlmacen(const QString& codigo, const QString& columna)
    {
        return c.ValorEscalar(u"SELECT "_s + columna + u" FROM almacen WHERE Codigo=?"_s, {codigo})
            .toDouble();
    }

    QString Estado(const QString& tabla, int no)
    {
        return c
            .ValorEscalar(u"SELECT Estado_Documento FROM "_s + tabla + u" WHERE No_Documento=?"_s,
                          {no})
            .toString();
    }

    int Contar(const QString& sql) { return c.ValorEscalar(sql).toInt(); }
};

TEST_F(CancelarDocumentoTest, UnaVentaDevuelveExistenciasElementosCobrosYSeries)
{
    Producto(u"A"_s, 10);
    Producto(u"KIT"_s, 4);
    Producto(u"ELEM"_s, 20);
    Producto(u"SRV"_s, 0, u"Servicio"_s);
    // Each KIT holds 2 of ELEM. The collections point to a sale by its control number: 7 is this
    // sale and 8 another one.
    Sembrar(c,
            {u"INSERT INTO agrupacion VALUES ('KIT','ELEM',2,1)"_s,
             u"INSERT INTO cobro (Folio_cobro,Nota_cobro,Cantidad_cobro) VALUES "
             "('1','7',50),('2','7',20),('3','8',9)"_s,
             // Received by a purchase and issued by the note; issued without an entry;
             // issued by another note.
             u"INSERT INTO serie (Codigo,Descripcion,Serie_Lote,Folio_Entrada,"
             "Documento_Entrada,Folio_Salida,Documento_Salida) VALUES "
             "('A','A','S1','C1','compra','V1','venta'),"
             "('A','Sin Registro Previo','S2','','','V1','venta'),"
             "('A','A','S3','C1','compra','V2','venta')"_s,
             u"INSERT INTO pedimento (Codigo,Descripcion,Pedimento,Folio_Entrada,"
             "Documento_Entrada,Folio_Salida,Documento_Salida) VALUES "
             "('A','A','P1','C1','compra','V1','venta')"_s});
    Encabezado(u"documentoventa"_s, 3, 7, u"V1"_s, u"venta"_s);
    Linea(u"V1"_s, u"venta"_s, u"A"_s, 2);
    Linea(u"V1"_s, u"venta"_s, u"A"_s, 3);
    Linea(u"V1"_s, u"venta"_s, u"KIT"_s, 3);
    Linea(u"V1"_s, u"venta"_s, u"SRV"_s, 1);

    ASSERT_TRUE(Cancelar(Guardado(u"venta"_s, 3, 7, u"V1"_s)));

    // Two lines of the same product add up: 10 + 2 + 3 = 15.
    EXPECT_EQ(Existencias(u"A"_s), 15);
    EXPECT_EQ(Existencias(u"KIT"_s), 7);
    // Three kits return themselves and their elements: 20 + 3 x 2 = 26.
    EXPECT_EQ(Existencias(u"ELEM"_s), 26);
    // A service keeps no stock, so its applied unit is not returned.
    EXPECT_EQ(Existencias(u"SRV"_s), 0);
    EXPECT_EQ(Estado(u"documentoventa"_s, 3), u"Cancelado"_s);
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM cobro WHERE Nota_cobro='7'"_s), 0);
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM cobro WHERE Nota_cobro='8'"_s), 1);
    // S1 came in with a purchase and only loses its exit. S2 had no entry, so nothing would be
    // left of it and the row goes. S3 left with another note and stays as it was.
    EXPECT_EQ(Filas(c,
                    u"SELECT Serie_Lote,Folio_Entrada,Folio_Salida FROM serie "
                    "ORDER BY Serie_Lote"_s),
              (std::vector<std::string>{"S1 | C1 | ", "S3 | C1 | V2"}));
    EXPECT_EQ(Filas(c, u"SELECT Pedimento,Folio_Entrada,Folio_Salida FROM pedimento"_s),
              (std::vector<std::string>{"P1 | C1 | "}));
    // The saved lines keep what they applied.
    EXPECT_EQ(Contar(u"SELECT SUM(Actualizados) FROM documentodescripcion"_s), 9);
}

TEST_F(CancelarDocumentoTest, UnaCompraSacaSusExistenciasPagosYEntradas)
{
    Producto(u"A"_s, 10);
    // Payments name the purchase by control number, so folio 1 belongs to control 9. S1 and P2
    // were already sold, S2 and P1 are still in stock, and S3 came with another purchase.
    Sembrar(c,
            {u"INSERT INTO pago (Folio_pago,Nota_pago,Cantidad_pago) VALUES "
             "('1','9',100),('2','10',5)"_s,
             u"INSERT INTO serie (Codigo,Descripcion,Serie_Lote,Folio_Entrada,"
             "Documento_Entrada,Folio_Salida,Documento_Salida) VALUES "
             "('A','A','S1','C1','compra','V1','venta'),"
             "('A','A','S2','C1','compra','',''),"
             "('A','A','S3','C2','compra','','')"_s,
             u"INSERT INTO pedimento (Codigo,Descripcion,Pedimento,Folio_Entrada,"
             "Documento_Entrada,Folio_Salida,Documento_Salida) VALUES "
             "('A','A','P1','C1','compra','',''),('A','A','P2','C1','compra','V1','venta')"_s});
    Encabezado(u"documentocompra"_s, 4, 9, u"C1"_s, u"compra"_s);
    Linea(u"C1"_s, u"compra"_s, u"A"_s, 6);

    ASSERT_TRUE(Cancelar(Guardado(u"compra"_s, 4, 9, u"C1"_s)));

    // The purchase had added 6 units, so 10 - 6 = 4.
    EXPECT_EQ(Existencias(u"A"_s), 4);
    EXPECT_EQ(Estado(u"documentocompra"_s, 4), u"Cancelado"_s);
    EXPECT_EQ(Filas(c, u"SELECT Folio_pago FROM pago"_s), (std::vector<std::string>{"2"}));
    // The mirror image of a sale: a sold serial keeps its exit and loses its entry, while S2, with
    // neither left, is deleted.
    EXPECT_EQ(Filas(c,
                    u"SELECT Serie_Lote,Folio_Entrada,Folio_Salida FROM serie "
                    "ORDER BY Serie_Lote"_s),
              (std::vector<std::string>{"S1 |  | V1", "S3 | C2 | "}));
    EXPECT_EQ(Filas(c, u"SELECT Pedimento,Folio_Entrada,Folio_Salida FROM pedimento"_s),
              (std::vector<std::string>{"P2 |  | V1"}));
}

TEST_F(CancelarDocumentoTest, CadaTipoMueveSusExistenciasEnSuSentido)
{
    struct Caso
    {
        const char* tipo;
        double existencias; // of A after cancelling 3 applied units
    };
    // Cancelling a devolucion takes the 3 units out again (10 - 3 = 7) and cancelling a rechazo
    // puts them back (13). The other six types leave stock alone even when their lines carry
    // applied units.
    const Caso casos[] = {
        {"devolucion", 7}, {"rechazo", 13},     {"cotizacion", 10},   {"pedido", 10},
        {"credito", 10},   {"requisicion", 10}, {"fechaentrega", 10}, {"saldofavor", 10},
    };
    int no = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        const QString tipo = QString::fromLatin1(caso.tipo);
        const QString folio = u"F"_s + QString::number(++no);
        // The product is made anew in each round so that it starts at 10; number and folio grow,
        // which keeps the earlier documents apart.
        Sembrar(c, {u"DELETE FROM producto"_s});
        Producto(u"A"_s, 10);
        Encabezado(u"documento"_s, no, 100 + no, folio, tipo);
        Linea(folio, tipo, u"A"_s, 3);
        ASSERT_TRUE(Cancelar(Guardado(tipo, no, 100 + no, folio)));
        EXPECT_EQ(Existencias(u"A"_s), caso.existencias);
        EXPECT_EQ(Estado(u"documento"_s, no), u"Cancelado"_s);
    }
}

TEST_F(CancelarDocumentoTest, UnDocumentoDeAlmacenUsaElAlmacenConElQueSeGuardo)
{
    struct Caso
    {
        const char* tipo;
        quint8 modo;
        double existencias;
        double almacen03;
    };
    // Five units are reversed: an exit returns them (10 + 5 and 20 + 5) and an entry takes them
    // out (10 - 5 and 20 - 5). With mode 2 for the exit and mode 1 for the entry
    // Existencias_producto stays at 10, but the warehouse still moves.
    const Caso casos[] = {
        {"salida", 0, 15, 25},
        {"entrada", 0, 5, 15},
        {"salida", 2, 10, 25},
        {"entrada", 1, 10, 15},
    };
    int no = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.tipo) + " modo " + std::to_string(caso.modo));
        const QString tipo = QString::fromLatin1(caso.tipo);
        const QString folio = u"A"_s + QString::number(++no);
        Sembrar(c,
                {u"DELETE FROM producto"_s, u"DELETE FROM almacen"_s,
                 u"INSERT INTO almacen (Codigo,Almacen02,Almacen03) VALUES ('A',50,20)"_s});
        Producto(u"A"_s, 10);
        // The header's name Tienda leads to Almacen03, and this saved warehouse wins over the one
        // in the in-memory document.
        Encabezado(u"documento"_s, no, no, folio, tipo, QString(), u"Tienda"_s);
        Linea(folio, tipo, u"A"_s, 5);
        // The box shows warehouse 02; the exit was made from 03.
        ASSERT_TRUE(Cancelar(Guardado(tipo, no, no, folio, caso.modo, u"02"_s)));
        EXPECT_EQ(Existencias(u"A"_s), caso.existencias);
        EXPECT_EQ(EnAlmacen(u"A"_s, u"Almacen03"_s), caso.almacen03);
        // Moving the warehouse shown in the box would have changed this 50.
        EXPECT_EQ(EnAlmacen(u"A"_s, u"Almacen02"_s), 50);
        EXPECT_EQ(Estado(u"documento"_s, no), u"Cancelado"_s);
    }
}

TEST_F(CancelarDocumentoTest, LaVentaEnModoVerificadorDevuelveAlVerificador)
{
    Producto(u"A"_s, 10);
    Encabezado(u"documentoventa"_s, 1, 1, u"V1"_s, u"venta"_s);
    Linea(u"V1"_s, u"venta"_s, u"A"_s, 4);
    ASSERT_TRUE(Cancelar(Guardado(u"venta"_s, 1, 1, u"V1"_s, 1)));
    // In mode 1 the 4 units go to the verifier column alone, 10 + 4 = 14, and the main stock does
    // not move.
    EXPECT_EQ(Existencias(u"A"_s), 10);
    EXPECT_EQ(Existencias(u"A"_s, u"Verificador_producto"_s), 14);
}

TEST_F(CancelarDocumentoTest, UnaFacturaLiberaSoloLasNotasDeSuFolioExacto)
{
    Producto(u"A"_s, 10);
    // The three notes share the digits 12 in their state, so a comparison by prefix or by
    // contained text would free the wrong ones.
    Encabezado(u"documentoventa"_s, 1, 30, u"V1"_s, u"venta"_s, u"Facturado 12"_s);
    Encabezado(u"documentoventa"_s, 2, 31, u"V2"_s, u"venta"_s, u"Facturado 120"_s);
    Encabezado(u"documentoventa"_s, 3, 32, u"V3"_s, u"venta"_s, u"Facturado A12"_s);
    Encabezado(u"documento"_s, 5, 30, u"12"_s, u"factura"_s);
    // Invoice 13 has the same control number as the one being cancelled, and invoice 14 has
    // another.
    Encabezado(u"documento"_s, 6, 30, u"13"_s, u"factura"_s);
    Encabezado(u"documento"_s, 7, 31, u"14"_s, u"factura"_s);
    Linea(u"12"_s, u"factura"_s, u"A"_s, 2);
    Sembrar(c,
            {u"INSERT INTO cobro (Folio_cobro,Nota_cobro,Cantidad_cobro) VALUES "
             "('1','30',5)"_s});

    ASSERT_TRUE(Cancelar(Guardado(u"factura"_s, 5, 30, u"12"_s)));

    // Only the state "Facturado 12" refers to folio 12, so this note can be invoiced again.
    EXPECT_EQ(Estado(u"documentoventa"_s, 1), u""_s);
    EXPECT_EQ(Estado(u"documentoventa"_s, 2), u"Facturado 120"_s);
    EXPECT_EQ(Estado(u"documentoventa"_s, 3), u"Facturado A12"_s);
    EXPECT_EQ(Estado(u"documento"_s, 5), u"Cancelado"_s);
    // Cancelling reaches the invoices with control number 30, so 13 goes along with 12 while 14
    // stays open.
    EXPECT_EQ(Estado(u"documento"_s, 6), u"Cancelado"_s);
    EXPECT_EQ(Estado(u"documento"_s, 7), u""_s);
    // The sale note carries the stock and the collection.
    EXPECT_EQ(Existencias(u"A"_s), 10);
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM cobro"_s), 1);
}

TEST_F(CancelarDocumentoTest, UnaFacturaConExistenciasPropiasLasDevuelveYBorraSusCobros)
{
    Producto(u"A"_s, 10);
    // No sale has control number 40, so unlike the previous test the invoice itself carries the
    // stock and the collections.
    Encabezado(u"documento"_s, 5, 40, u"12"_s, u"factura"_s);
    Linea(u"12"_s, u"factura"_s, u"A"_s, 4);
    Sembrar(c,
            {u"INSERT INTO cobro (Folio_cobro,Nota_cobro,Cantidad_cobro) VALUES "
             "('1','40',5),('2','41',5)"_s});

    ASSERT_TRUE(Cancelar(Guardado(u"factura"_s, 5, 40, u"12"_s)));

    // The invoice returns its 4 units and its collection is removed; the one of control 41 is not
    // touched.
    EXPECT_EQ(Existencias(u"A"_s), 14);
    EXPECT_EQ(Filas(c, u"SELECT Nota_cobro FROM cobro"_s), (std::vector<std::string>{"41"}));
    EXPECT_EQ(Estado(u"documento"_s, 5), u"Cancelado"_s);
}

TEST_F(CancelarDocumentoTest, EliminarUnaFacturaNoTimbradaLiberaSuFolio)
{
    Producto(u"A"_s, 10);
    Encabezado(u"documentoventa"_s, 1, 30, u"V1"_s, u"venta"_s, u"Facturado 12"_s);
    Encabezado(u"documento"_s, 5, 30, u"12"_s, u"factura"_s);
    Encabezado(u"documento"_s, 6, 33, u"13"_s, u"factura"_s);
    Linea(u"12"_s, u"factura"_s, u"A"_s, 2);
    Linea(u"13"_s, u"factura"_s, u"A"_s, 1);
    Sembrar(c,
            {u"INSERT INTO documentocfdi (Folio,Documento) VALUES ('12','factura'),"
             "('13','factura')"_s});

    // Deleting removes the invoice's rows instead of marking them as cancelled, and it too runs
    // inside a transaction.
    CancelarDocumento cancelacion = Cancelacion(c, Guardado(u"factura"_s, 5, 30, u"12"_s));
    ASSERT_TRUE(EjecutarEnTransaccion(c, [&] { return cancelacion.EliminarFactura(); }));

    // Header, lines and CFDI row of folio 12 are gone, and those of folio 13 remain.
    EXPECT_EQ(Filas(c, u"SELECT Folio_Documento FROM documento"_s),
              (std::vector<std::string>{"13"}));
    EXPECT_EQ(Filas(c, u"SELECT Folio FROM documentodescripcion"_s),
              (std::vector<std::string>{"13"}));
    EXPECT_EQ(Filas(c, u"SELECT Folio FROM documentocfdi"_s), (std::vector<std::string>{"13"}));
    // The note is free to be invoiced again, and the stock stays at 10 because the sale still
    // holds it.
    EXPECT_EQ(Estado(u"documentoventa"_s, 1), u""_s);
    EXPECT_EQ(Existencias(u"A"_s), 10);
}

TEST_F(CancelarDocumentoTest, UnaVentaConFacturaActivaSeReconoce)
{
    Encabezado(u"documento"_s, 5, 30, u"12"_s, u"factura"_s);
    Encabezado(u"documento"_s, 6, 31, u"13"_s, u"factura"_s, u"Cancelado"_s);
    struct Caso
    {
        int control;
        bool activa;
    };
    // Control 30 has an open invoice, 31 only a cancelled one and 32 none at all, so just the
    // first counts as active.
    for (const Caso caso : {Caso{30, true}, Caso{31, false}, Caso{32, false}}) {
        SCOPED_TRACE(caso.control);
        // Starts as the opposite of the expected answer, so a call that succeeds without writing
        // it would fail the test. The return value only tells whether the query worked.
        bool activa = !caso.activa;
        CancelarDocumento cancelacion =
            Cancelacion(c, Guardado(u"venta"_s, 1, caso.control, u"V1"_s));
        ASSERT_TRUE(cancelacion.FacturaActiva(activa));
        EXPECT_EQ(activa, caso.activa);
    }
}

TEST_F(CancelarDocumentoTest, DosEstacionesEnOrdenOpuestoTerminanAmbasUnaVez)
{
    Producto(u"A"_s, 10);
    Producto(u"B"_s, 10);
    Encabezado(u"documentoventa"_s, 1, 1, u"V1"_s, u"venta"_s);
    Linea(u"V1"_s, u"venta"_s, u"A"_s, 1);
    Linea(u"V1"_s, u"venta"_s, u"B"_s, 2);
    Encabezado(u"documentoventa"_s, 2, 2, u"V2"_s, u"venta"_s);
    Linea(u"V2"_s, u"venta"_s, u"A"_s, 4);
    Linea(u"V2"_s, u"venta"_s, u"B"_s, 8);
    // Each thread needs a connection of its own, with its own transaction and locks.
    auto otra = bd.NuevaConexion();

    // Each station first holds one product, then cancels a document touching both.
    std::atomic<int> sujetos{0};
    const auto estacion = [&](Conexion& conexion, const QString& primero,
                              const DocumentoACancelar& documento, std::atomic<int>& intentos,
                              std::atomic<bool>& hecho) {
        // Built once outside the transaction, so a repeated attempt calls Cancelar again on the
        // same object.
        CancelarDocumento cancelacion = Cancelacion(conexion, documento);
        hecho = bool(EjecutarEnTransaccion(conexion, [&] {
            // Only the first attempt takes part in the meeting. A repeated one goes straight to
            // the cancellation, since the other station may have finished by then.
            if (++intentos == 1) {
                // Writes the value already there: the stock does not change, but the row stays
                // locked until the transaction ends.
                if (!conexion.Ejecutar(u"UPDATE producto SET Existencias_producto="
                                       "Existencias_producto WHERE Codigo_producto=?"_s,
                                       {primero}))
                    return false;
                ++sujetos;
                QElapsedTimer espera;
                espera.start();
                // Waits until both stations hold their product, which makes the deadlock certain
                // to arise. The 10 second limit keeps the test from hanging if the other one fails
                // before it gets here.
                while (sujetos < 2 && espera.elapsed() < 10000)
                    std::this_thread::sleep_for(10ms);
            }
            return cancelacion.Cancelar();
        }));
    };
    std::atomic<int> intentos1{0}, intentos2{0};
    std::atomic<bool> hecho1{false}, hecho2{false};
    // Station one holds B and then needs A; station two holds A and then needs B.
    std::thread uno(
        [&] { estacion(c, u"B"_s, Guardado(u"venta"_s, 1, 1, u"V1"_s), intentos1, hecho1); });
    std::thread dos(
        [&] { estacion(*otra, u"A"_s, Guardado(u"venta"_s, 2, 2, u"V2"_s), intentos2, hecho2); });
    // Both threads use locals of this test by reference, so they have to end before the results
    // are read and the locals go away.
    uno.join();
    dos.join();

    EXPECT_TRUE(hecho1);
    EXPECT_TRUE(hecho2);
    EXPECT_EQ(intentos1 + intentos2, 3); // one of them ran again after the deadlock
    // Each document counts once in spite of the repeated attempt: 10 + 1 + 4 = 15 for A and 10 + 2
    // + 8 = 20 for B.
    EXPECT_EQ(Existencias(u"A"_s), 15);
    EXPECT_EQ(Existencias(u"B"_s), 20);
    EXPECT_EQ(Estado(u"documentoventa"_s, 1), u"Cancelado"_s);
    EXPECT_EQ(Estado(u"documentoventa"_s, 2), u"Cancelado"_s);
}

TEST_F(CancelarDocumentoTest, UnDocumentoSeCancelaUnaSolaVez)
{
    struct Caso
    {
        const char* nombre;
        const char* tipo;
        const char* tabla;
        bool borrado;       // another station deleted it meanwhile
        double existencias; // of A, 10 before, after cancelling 5 applied units
    };
    // A sale and an invoice with its own stock return 5 units (15), a purchase and a devolucion
    // take them out (5). The deleted sale was not cancelled first, so its 10 stay.
    const Caso casos[] = {
        {"venta", "venta", "documentoventa", false, 15},
        {"compra", "compra", "documentocompra", false, 5},
        {"factura con existencias propias", "factura", "documento", false, 15},
        {"devolucion", "devolucion", "documento", false, 5},
        {"venta borrada", "venta", "documentoventa", true, 10},
    };
    // Flattens the tables a cancellation can touch into one list, so that a single comparison
    // shows whether anything moved.
    const auto foto = [&] {
        std::vector<std::string> filas;
        for (const QString& sql :
             {u"SELECT Existencias_producto FROM producto"_s,
              u"SELECT Estado_Documento FROM documentoventa"_s,
              u"SELECT Estado_Documento FROM documentocompra"_s,
              u"SELECT Estado_Documento FROM documento"_s, u"SELECT Folio_cobro FROM cobro"_s,
              u"SELECT Folio_pago FROM pago"_s,
              u"SELECT Serie_Lote,Folio_Entrada,Folio_Salida FROM serie ORDER BY 1"_s})
            for (const std::string& fila : Filas(c, sql))
                filas.push_back(fila);
        return filas;
    };
    auto otra = bd.NuevaConexion();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString tipo = QString::fromLatin1(caso.tipo);
        const QString tabla = QString::fromLatin1(caso.tabla);
        // The same number and folio serve each round, so the tables are emptied first. D1 is both
        // the exit of S1 and the entry of S2, and control 7 has a collection and a payment, so a
        // document that gives out and one that takes in both find something to undo.
        Sembrar(c,
                {u"DELETE FROM producto"_s, u"DELETE FROM documentoventa"_s,
                 u"DELETE FROM documentocompra"_s, u"DELETE FROM documento"_s,
                 u"DELETE FROM documentodescripcion"_s, u"DELETE FROM cobro"_s,
                 u"DELETE FROM pago"_s, u"DELETE FROM serie"_s,
                 u"INSERT INTO cobro (Folio_cobro,Nota_cobro,Cantidad_cobro) VALUES "
                 "('1','7',50),('2','8',5)"_s,
                 u"INSERT INTO pago (Folio_pago,Nota_pago,Cantidad_pago) VALUES "
                 "('1','7',50),('2','8',5)"_s,
                 u"INSERT INTO serie (Codigo,Descripcion,Serie_Lote,Folio_Entrada,"
                 "Documento_Entrada,Folio_Salida,Documento_Salida) VALUES "
                 "('A','A','S1','X1','compra','D1','"_s
                     + tipo + u"'),('A','A','S2','D1','"_s + tipo + u"','X2','venta')"_s});
        Producto(u"A"_s, 10);
        Encabezado(tabla, 3, 7, u"D1"_s, tipo);
        Linea(u"D1"_s, tipo, u"A"_s, 5);
        const DocumentoACancelar documento = Guardado(tipo, 3, 7, u"D1"_s);
        // The first cancellation has to succeed; in the deleted case the header is removed
        // instead, while its lines stay behind.
        if (caso.borrado)
            Sembrar(c, {u"DELETE FROM "_s + tabla});
        else
            ASSERT_TRUE(Cancelar(documento));
        // Taken after the first cancellation, so it holds the state that the two later attempts
        // must leave alone.
        const auto antes = foto();

        // The window still shows it as it was: the same one again, then another station.
        EXPECT_FALSE(Cancelar(documento));
        // Uses the same in-memory document on another connection, so the refusal has to come from
        // what the database says now.
        CancelarDocumento cancelacion = Cancelacion(*otra, documento);
        EXPECT_FALSE(EjecutarEnTransaccion(*otra, [&] { return cancelacion.Cancelar(); }));

        EXPECT_EQ(foto(), antes);
        EXPECT_EQ(Existencias(u"A"_s), caso.existencias);
    }
}

TEST_F(CancelarDocumentoTest, UnaFacturaGuardadaDespuesDeLaRevisionDetieneLaVenta)
{
    Producto(u"A"_s, 10);
    Encabezado(u"documentoventa"_s, 1, 7, u"V1"_s, u"venta"_s);
    Linea(u"V1"_s, u"venta"_s, u"A"_s, 5);
    Sembrar(c,
            {u"INSERT INTO cobro (Folio_cobro,Nota_cobro,Cantidad_cobro) VALUES ('1','7',50)"_s});
    CancelarDocumento cancelacion = Cancelacion(c, Guardado(u"venta"_s, 1, 7, u"V1"_s));
    // Starts as true, so the false checked below has to come from the call.
    bool activa = true;
    ASSERT_TRUE(cancelacion.FacturaActiva(activa));
    ASSERT_FALSE(activa);

    // Another station invoices the note between the window's check and the cancellation.
    auto otra = bd.NuevaConexion();
    // Saved through the other connection with control number 7, the one the note has, which makes
    // it an active invoice of this sale.
    ASSERT_TRUE(otra->Ejecutar(u"INSERT INTO documento (No_Documento,Control_Documento,"
                               "Folio_Documento,Nombre_Documento,Estado_Documento) "
                               "VALUES (5,7,'12','factura','')"_s));

    // The cancellation looks for an active invoice again by itself, so the earlier answer from
    // FacturaActiva is not enough to let it through.
    EXPECT_FALSE(EjecutarEnTransaccion(c, [&] { return cancelacion.Cancelar(); }));
    // The refusal leaves the note open, with its 5 units not returned and its collection in place.
    EXPECT_EQ(Estado(u"documentoventa"_s, 1), u""_s);
    EXPECT_EQ(Existencias(u"A"_s), 10);
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM cobro"_s), 1);
}

} // namespace
