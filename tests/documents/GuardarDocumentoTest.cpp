#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/formapago/RegistroPago.h"
#include "core/modModulo.h"
#include "documents/CancelarDocumento.h"
#include "documents/ConjuntoLineas.h"
#include "documents/GuardarDocumento.h"
#include "documents/cluster/EstacionesVenta.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

using AGuardar = DocumentoEnCaja;

/// The save of an `AGuardar`.
class GuardarPrueba : public GuardarDocumento
{
public:
    using GuardarDocumento::GuardarDocumento;

    ResultadoGuardado Guardar(const AGuardar& d, const Avance& avance = {})
    {
        return GuardarDocumento::Guardar(d.documento, d.respuestas, avance);
    }
    Comprobado Comprobar(const AGuardar& d, const ResultadoGuardado& resultado)
    {
        return GuardarDocumento::Comprobar(d.documento, d.respuestas, resultado);
    }
    std::optional<double> SaldoAFavorPrevisto(const AGuardar& d)
    {
        return GuardarDocumento::SaldoAFavorPrevisto(d.documento);
    }
};

class GuardarDocumentoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Sembrar(c,
                {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente) VALUES ('C1','Uno')"_s,
                 u"INSERT INTO proveedor (Codigo_proveedor) VALUES ('P1')"_s,
                 u"INSERT INTO condpago (Codigo_cond, Dias) VALUES ('30D', 30)"_s});
        Producto(u"A"_s, 100);
        Producto(u"B"_s, 100);
    }

    void Producto(const QString& codigo, double existencias)
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO producto (Codigo_producto,Nombre_producto,"
                               "Existencias_producto,Categoria_producto,Costo_promedio_producto,"
                               "Iva_producto,Ieps_producto) VALUES (?,?,?,'Producto',0,'0','0')"_s,
                               {codigo, codigo, existencias}))
            << c.UltimoError().Mensaje;
    }

    void Linea(Conexion& cx, const QString& set, const QString& tipo, const QString& codigo,
               double cantidad, double precio)
    {
        ASSERT_TRUE(cx.Ejecutar(
            u"INSERT INTO documentoaux (Codigo,Descripcion,Cantidad,Precio,"
            "Importe,Actualizados,FolioTabla,DocumentoTabla,ComputadoraTabla) "
            "VALUES (?,?,?,?,?,0,?,?,'caja1')"_s,
            {codigo, codigo, cantidad, precio, cantidad * precio, set.toLongLong(), tipo}))
            << cx.UltimoError().Mensaje;
    }

    AGuardar Documento(const QString& tipo, const QString& set)
    {
        AGuardar g = DocumentoDeCaja1(tipo, set, QDate(2012, 3, 1));
        g.documento.encabezado.CodigoEmpresa = tipo == u"compra"_s ? u"P1"_s : u"C1"_s;
        g.documento.encabezado.condicion = u"30D"_s;
        return g;
    }

    void Pagado(AGuardar& d, double aplicado, std::array<double, 10> importes, int modo = 42)
    {
        d.respuestas.importePagado = aplicado;
        d.respuestas.importes = importes;
        DatosFormaPago pago;
        pago.modo = modo;
        pago.importes = importes;
        pago.cajaEstacion = d.respuestas.estacion.cajaEstacion;
        d.respuestas.pago = pago;
    }

    double Numero(const QString& sql) { return c.ValorEscalar(sql).toDouble(); }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
};

} // namespace

TEST_F(GuardarDocumentoTest, NotaPagadaEnParteDejaSaldoCobroYCreditoUsado)
{
    Linea(c, u"11"_s, u"venta"_s, u"A"_s, 10, 100);
    AGuardar d = Documento(u"venta"_s, u"11"_s);
    Pagado(d, 600, {600, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;

    EXPECT_EQ(
        Filas(c,
              u"SELECT Total_Documento, Abonado_Documento, Saldo_Documento, "
              "Fecha_Interes, Folio_Documento FROM documentoventa"_s),
        (std::vector<std::string>{"1000 | 600 | 400 | 2012-03-31 | " + r.folio.toStdString()}));
    EXPECT_EQ(
        Filas(c,
              u"SELECT Cantidad_cobro, Nota_cobro, Efectivo_cobro, Caja_cobro, "
              "Usuario_cobro FROM cobro"_s),
        (std::vector<std::string>{"600 | " + r.control.toStdString() + " | 600 | 1 | PRUEBA"}));
    EXPECT_EQ(Numero(u"SELECT Ejercido FROM cliente WHERE Codigo_cliente='C1'"_s), 400);
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s), 90);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion"_s), 1);
}

TEST_F(GuardarDocumentoTest, LasColumnasDeTenderSonLoEntregado)
{
    struct Caso
    {
        const char* nombre;
        double aplicado;
        std::array<double, 10> importes;
        std::string fila;
    };
    const Caso casos[] = {
        {"cambio en efectivo",
         450,
         {500, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "450 | 500 | 0 | 0 | 0 | 0 | 0"},
        {"mezcla", 300, {10, 20, 30, 40, 50, 0, 0, 0, 0, 60}, "300 | 10 | 20 | 30 | 40 | 60 | 50"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Sembrar(c, {u"DELETE FROM cobro"_s});
        Linea(c, u"12"_s, u"venta"_s, u"A"_s, 1, 450);
        AGuardar d = Documento(u"venta"_s, u"12"_s);
        Pagado(d, caso.aplicado, caso.importes);
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        ASSERT_TRUE(r.Guardado()) << r.mensaje;
        EXPECT_EQ(Filas(c,
                        u"SELECT Cantidad_cobro, Efectivo_cobro, Vale_cobro, Tarjeta_cobro, "
                        "Cheque_cobro, Deposito_cobro, Dolar_cobro FROM cobro"_s),
                  std::vector<std::string>{caso.fila});
    }
}

TEST_F(GuardarDocumentoTest, CompraPagadaDeLaCajaNombraElPeriodo)
{
    Sembrar(c,
            {u"INSERT INTO cortecaja (NumeroCaja, CorteRealizado) VALUES ('1', 1)"_s,
             u"INSERT INTO cortecaja (NumeroCaja, CorteRealizado) VALUES ('1', 0)"_s});
    const QString abierto =
        c.ValorEscalar(u"SELECT Id FROM cortecaja WHERE CorteRealizado=0"_s).toString();
    Linea(c, u"13"_s, u"compra"_s, u"A"_s, 2, 50);
    AGuardar d = Documento(u"compra"_s, u"13"_s);
    Pagado(d, 100, {100, 0, 0, 0, 0, 0, 100, 0, 0, 0}, 423);
    d.respuestas.pago->pagoDeCaja = true;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Filas(c,
                    u"SELECT Cantidad_pago, Nota_pago, Descripcion_pago, Tipo_pago, "
                    "Efectivo_pago, Caja_pago, IdCorteCaja FROM pago"_s),
              (std::vector<std::string>{"100 | " + r.control.toStdString()
                                        + " | PAGO DE COMPRA A PROVEEDORES | 0 | 100 | 1 | "
                                        + abierto.toStdString()}));
    EXPECT_EQ(Numero(u"SELECT Saldo_Documento FROM documentocompra"_s), 0);
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s),
              102);
}

TEST_F(GuardarDocumentoTest, FechaDeInteresPorCondicion)
{
    struct Caso
    {
        const char* condicion;
        int posponer;
        const char* esperada;
    };
    const Caso casos[] = {
        {"30D", 5, "2012-04-05"}, {"NOEXISTE", 5, "2012-03-07"}, {"30D", 0, "2012-03-31"}};
    int set = 20;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.condicion);
        const QString folioTabla = QString::number(++set);
        Linea(c, folioTabla, u"pedido"_s, u"A"_s, 1, 10);
        AGuardar d = Documento(u"pedido"_s, folioTabla);
        d.documento.encabezado.condicion = QString::fromLatin1(caso.condicion);
        d.documento.encabezado.PosponerVencimiento = caso.posponer;
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        ASSERT_TRUE(r.Guardado()) << r.mensaje;
        EXPECT_EQ(Texto(c.ValorEscalar(u"SELECT Fecha_Interes FROM documento WHERE "
                                       "Control_Documento=?"_s,
                                       {r.control.toLongLong()})),
                  caso.esperada);
    }
}

TEST_F(GuardarDocumentoTest, UnaSentenciaQueFallaNoDejaNadaNiConsumeNumeros)
{
    Sembrar(c,
            {u"CREATE TRIGGER falla_cobro BEFORE INSERT ON cobro FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='prueba'"_s});
    Linea(c, u"31"_s, u"venta"_s, u"A"_s, 10, 100);
    const std::string control =
        Texto(c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s));
    AGuardar d = Documento(u"venta"_s, u"31"_s);
    Pagado(d, 600, {600, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    DatosCheque cheque;
    cheque.folio = u"777"_s;
    d.respuestas.pago->cheque = cheque;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    EXPECT_FALSE(r.Guardado());
    EXPECT_FALSE(r.mensaje.isEmpty());
    for (const QString& tabla :
         {u"documentoventa"_s, u"documentodescripcion"_s, u"cobro"_s, u"cheque"_s})
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM "_s + tabla), 0) << tabla;
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s),
              100);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=31"_s), 1);
    EXPECT_EQ(Texto(c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s)),
              control);

    Sembrar(c, {u"DROP TRIGGER falla_cobro"_s});
    const ResultadoGuardado otra = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(otra.Guardado()) << otra.mensaje;
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s), 90);
    // The cheque names the collection folio just taken.
    EXPECT_EQ(
        Filas(c, u"SELECT COUNT(*) FROM cheque h JOIN cobro b ON h.Cobro_cheque=b.Folio_cobro"_s),
        std::vector<std::string>{"1"});
}

TEST_F(GuardarDocumentoTest, UnFolioEscritoQueYaExisteSeRechazaDentro)
{
    Sembrar(c,
            {u"INSERT INTO documento (Nombre_Documento, Folio_Documento) VALUES "
             "('pedido','X1')"_s});
    Linea(c, u"41"_s, u"pedido"_s, u"A"_s, 1, 10);
    AGuardar d = Documento(u"pedido"_s, u"41"_s);
    d.documento.encabezado.folioManual = u"X1"_s;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    EXPECT_FALSE(r.Guardado());
    EXPECT_EQ(r.mensaje, u"El Folio:  X1  ya existe, indica otro."_s);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documento"_s), 1);
}

TEST_F(GuardarDocumentoTest, UnGuardadoSinPagoDejaElTotalComoSaldoYActualizaElCredito)
{
    Sembrar(c, {u"UPDATE cliente SET Ejercido=999"_s});
    Linea(c, u"51"_s, u"venta"_s, u"A"_s, 1, 250);
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(Documento(u"venta"_s, u"51"_s));
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Numero(u"SELECT Saldo_Documento FROM documentoventa"_s), 250);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cobro"_s), 0);
    EXPECT_EQ(Numero(u"SELECT Ejercido FROM cliente"_s), 250);
    EXPECT_FALSE(c.ValorEscalar(u"SELECT Ult_compra FROM cliente"_s).isNull());
}

TEST_F(GuardarDocumentoTest, UnCambioDeFolioMueveLineasYSeries)
{
    Linea(c, u"61"_s, u"pedido"_s, u"A"_s, 1, 10);
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(Documento(u"pedido"_s, u"61"_s));
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO serie (Codigo, Folio_Salida, Documento_Salida) "
                           "VALUES ('A', ?, 'pedido')"_s,
                           {r.folio}));
    AGuardar d = Documento(u"pedido"_s, u"0"_s);
    d.documento.NoDocumento = c.ValorEscalar(u"SELECT No_Documento FROM documento"_s).toString();
    d.documento.encabezado.folioManual = u"N9"_s;
    const ResultadoGuardado otra = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(otra.Guardado()) << otra.mensaje;
    EXPECT_EQ(otra.folio, u"N9"_s);
    EXPECT_EQ(otra.control, r.control);
    EXPECT_EQ(Filas(c, u"SELECT Folio FROM documentodescripcion"_s),
              std::vector<std::string>{"N9"});
    EXPECT_EQ(Filas(c, u"SELECT Folio_Salida FROM serie"_s), std::vector<std::string>{"N9"});
    EXPECT_EQ(Filas(c, u"SELECT Folio_Documento FROM documento"_s), std::vector<std::string>{"N9"});
}

TEST_F(GuardarDocumentoTest, DosEstacionesAlMismoTiempo)
{
    // Opposite product order: the runner's retry absorbs the deadlock; numbers stay distinct.
    constexpr int porEstacion = 6;
    std::vector<std::string> errores;
    std::mutex candado;
    std::set<QString> folios, controles;
    std::atomic<int> fallidos = 0;
    const auto estacion = [&](int n) {
        Conexion cx;
        if (!cx.Abrir(c.Cadena())) {
            ++fallidos;
            return;
        }
        for (int i = 0; i < porEstacion; ++i) {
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
    EXPECT_EQ(folios.size(), 2u * porEstacion);
    EXPECT_EQ(controles.size(), 2u * porEstacion);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 2 * porEstacion);
    EXPECT_EQ(Numero(u"SELECT SUM(Existencias_producto) FROM producto"_s), 200 - 4 * porEstacion);
}

TEST_F(GuardarDocumentoTest, VentasYCancelacionesDeLosMismosProductosNoSeInterbloquean)
{
    // Four stations sell the same three products, one of which groups a fourth, typing them in
    // every order, and cancel every other note they saved: the locks are taken in one order,
    // so nobody's unit of work has to run again.
    Producto(u"KIT"_s, 100);
    Producto(u"ELEM"_s, 100);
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
            if (bien && i % 2 == 0) {
                ::Documento nota;
                nota.TipoDocumento = u"venta"_s;
                nota.NoDocumento =
                    cx.ValorEscalar(u"SELECT No_Documento FROM documentoventa "
                                    "WHERE Folio_Documento=? AND Nombre_Documento='venta'"_s,
                                    {r.folio})
                        .toString();
                nota.origen.NumeroControl = r.control;
                nota.encabezado.folio = r.folio;
                CancelarDocumento cancelacion(cx, nota, 0);
                bien = bool(EjecutarEnTransaccion(cx, [&] { return cancelacion.Cancelar(); }));
            }
            if (!bien) {
                ++fallidos;
                std::lock_guard bloqueo(candado);
                errores.push_back(r.mensaje.toStdString());
            }
        }
    };
    std::vector<std::thread> hilos;
    for (int n = 0; n < estaciones; ++n)
        hilos.emplace_back(estacion, n);
    for (std::thread& hilo : hilos)
        hilo.join();

    EXPECT_EQ(fallidos, 0) << (errores.empty() ? "" : errores.front());
    EXPECT_EQ(ReintentosDeTransacciones() - reintentosAntes, 0);
    constexpr int vendidas = estaciones * porEstacion / 2;
    EXPECT_EQ(Filas(c,
                    u"SELECT Codigo_producto, Existencias_producto FROM producto "
                    "ORDER BY Codigo_producto"_s),
              (std::vector<std::string>{"A | " + std::to_string(100 - 1 - vendidas),
                                        "B | " + std::to_string(100 - vendidas),
                                        "ELEM | " + std::to_string(100 - 2 * vendidas),
                                        "KIT | " + std::to_string(100 - vendidas)}));
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cobro"_s), 1 + vendidas);
}

TEST_F(GuardarDocumentoTest, UnaVentaNoEsperaAOtraEstacionQueGuardaOtrosProductos)
{
    // Another station is in the middle of saving its own set of product A: it holds its lines
    // and its product until its commit. A few rows in the working table and a small catalogue
    // are where a scan would reach them; this station's sale of product B waits for neither.
    Producto(u"C"_s, 100);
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
    for (const QString& codigo : {u"A"_s, u"C"_s})
        ASSERT_TRUE(otra.Consultar(
            u"SELECT Codigo_producto FROM producto WHERE Codigo_producto=? FOR UPDATE"_s,
            {codigo}));
    ASSERT_TRUE(c.Ejecutar(u"SET SESSION innodb_lock_wait_timeout=1"_s));
    const qint64 reintentosAntes = ReintentosDeTransacciones();

    AGuardar d = Documento(u"venta"_s, u"92"_s);
    Pagado(d, 20, {20, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    EXPECT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_TRUE(ConjuntoLineas(c).Descartar(u"93"_s));
    EXPECT_EQ(ReintentosDeTransacciones() - reintentosAntes, 0);
    otra.Ejecutar(u"ROLLBACK"_s);

    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='B'"_s), 98);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla IN (92,93)"_s), 0);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=91"_s), 2);
}

TEST_F(GuardarDocumentoTest, UnaConexionCortadaAMitadSeGuardaUnaSolaVez)
{
    Conexion cx;
    ASSERT_TRUE(cx.Abrir(c.Cadena()));
    Linea(c, u"71"_s, u"venta"_s, u"A"_s, 10, 100);
    AGuardar d = Documento(u"venta"_s, u"71"_s);
    Pagado(d, 1000, {1000, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    bool cortada = false;
    const qlonglong id = cx.ValorEscalar(u"SELECT CONNECTION_ID()"_s).toLongLong();
    const ResultadoGuardado r = GuardarPrueba(cx).Guardar(d, [&](int hechos, int, const QString&) {
        if (hechos == 3 && !cortada) {
            cortada = true;
            MatarConexion(c, id);
        }
    });
    ASSERT_TRUE(cortada);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cobro"_s), 1);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion"_s), 1);
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s), 90);
}

TEST_F(GuardarDocumentoTest, UnaSalidaGuardadaSeReaplicaEnSuAlmacen)
{
    Sembrar(c,
            {u"ALTER TABLE almacen ADD Almacen02 double default 0, ADD Almacen03 double "
             "default 0"_s,
             u"INSERT INTO dato VALUES ('Almacen02','Bodega','Texto'), "
             "('Almacen03','Tienda','Texto')"_s,
             u"INSERT INTO almacen (Codigo, Almacen02, Almacen03) VALUES ('A', 20, 20)"_s});
    Linea(c, u"81"_s, u"salida"_s, u"A"_s, 5, 10);
    AGuardar d = Documento(u"salida"_s, u"81"_s);
    d.documento.encabezado.almacen = u"02"_s;
    d.documento.encabezado.almacenNombre = u"Bodega"_s;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Filas(c, u"SELECT Almacen02, Almacen03 FROM almacen"_s),
              std::vector<std::string>{"15 | 20"});

    // Reopened with the box on another warehouse: the saved one is corrected.
    Linea(c, u"82"_s, u"salida"_s, u"A"_s, 8, 10);
    Sembrar(c, {u"UPDATE documentoaux SET Actualizados=5 WHERE FolioTabla=82"_s});
    d.documento.FolioTabla = u"82"_s;
    d.documento.NoDocumento = c.ValorEscalar(u"SELECT No_Documento FROM documento"_s).toString();
    d.documento.DocumentoModificado = true;
    d.documento.encabezado.almacen = u"03"_s;
    d.documento.encabezado.almacenNombre = u"Tienda"_s;
    const ResultadoGuardado otra = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(otra.Guardado()) << otra.mensaje;
    EXPECT_EQ(Filas(c, u"SELECT Almacen02, Almacen03 FROM almacen"_s),
              std::vector<std::string>{"12 | 20"});
    EXPECT_EQ(Filas(c, u"SELECT AlmacenDe_documento FROM documento"_s),
              std::vector<std::string>{"Bodega"});
}

TEST_F(GuardarDocumentoTest, NuncaSeAplicaMasQueElTotalGuardado)
{
    Linea(c, u"91"_s, u"venta"_s, u"A"_s, 1, 1000);
    AGuardar d = Documento(u"venta"_s, u"91"_s);
    Pagado(d, 1200, {1200, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(r.importePagado, 1000);
    EXPECT_EQ(Filas(c, u"SELECT Abonado_Documento, Saldo_Documento FROM documentoventa"_s),
              std::vector<std::string>{"1000 | 0"});
    EXPECT_EQ(Filas(c, u"SELECT Cantidad_cobro, Efectivo_cobro FROM cobro"_s),
              std::vector<std::string>{"1000 | 1200"});
}

namespace {

void Origen(Conexion& c, const QString& tabla, int control, const QString& folio,
            const QString& tipo, const QString& estado)
{
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO `%1` (Control_Documento,Folio_Documento,"
                           "Nombre_Documento,Estado_Documento,No_cliente) "
                           "VALUES (?,?,?,?,'C1')"_s.arg(tabla),
                           {control, folio, tipo, estado}))
        << c.UltimoError().Mensaje;
}

} // namespace

TEST_F(GuardarDocumentoTest, ElOrigenSeMarcaConElTipoSalvoCerrado)
{
    struct Caso
    {
        QString tipo, estadoOrigen, esperado;
    };
    const std::vector<Caso> casos{
        {u"venta"_s, QString(), u"venta"_s},
        {u"venta"_s, u"Cancelado"_s, u"Cancelado"_s},
        {u"venta"_s, u"Pagado"_s, u"Pagado"_s},
        {u"factura"_s, QString(), u"Facturado %1"_s},
        {u"factura"_s, u"Cancelado"_s, u"Cancelado"_s},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tipo.toStdString() + " " + caso.estadoOrigen.toStdString());
        ++n;
        const QString folioOrigen = u"P%1"_s.arg(n);
        Origen(c, u"documento"_s, 500 + n, folioOrigen, u"pedido"_s, caso.estadoOrigen);
        // A neighbour with another folio is never touched.
        Origen(c, u"documento"_s, 600 + n, folioOrigen + u"0"_s, u"pedido"_s, QString());
        const QString set = QString::number(40 + n);
        Linea(c, set, caso.tipo, u"A"_s, 1, 100);
        AGuardar d = Documento(caso.tipo, set);
        d.documento.origen.DocumentoOrigen = u"pedido"_s;
        d.documento.origen.FolioOrigen = folioOrigen;
        d.documento.origen.TablaOrigen = u"documento"_s;
        d.documento.origen.NumeroControl = QString::number(500 + n);
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        ASSERT_TRUE(r.Guardado()) << r.mensaje;
        EXPECT_EQ(r.control, QString::number(500 + n));
        const QString esperado =
            caso.esperado.contains(u"%1"_s) ? caso.esperado.arg(r.folio) : caso.esperado;
        EXPECT_EQ(Filas(c,
                        u"SELECT Estado_Documento FROM documento WHERE Folio_Documento='"_s
                            + folioOrigen + u"' AND Nombre_Documento='pedido'"_s),
                  std::vector<std::string>{esperado.toStdString()});
        EXPECT_EQ(Filas(c,
                        u"SELECT Estado_Documento FROM documento WHERE Folio_Documento='"_s
                            + folioOrigen + u"0'"_s),
                  std::vector<std::string>{""});
    }
}

TEST_F(GuardarDocumentoTest, FacturaDeNotasEscogidasLasMarcaYTomaOtroControl)
{
    Origen(c, u"documentoventa"_s, 71, u"V1"_s, u"venta"_s, QString());
    Origen(c, u"documentoventa"_s, 72, u"V2"_s, u"venta"_s, u"venta"_s);
    Origen(c, u"documentoventa"_s, 73, u"V3"_s, u"venta"_s, u"Cancelado"_s);
    Origen(c, u"documentoventa"_s, 74, u"V4"_s, u"venta"_s, QString()); // not picked
    Sembrar(
        c,
        {u"CREATE TABLE foliosfactura_caja1_001 LIKE foliosfactura"_s,
         u"INSERT INTO foliosfactura_caja1_001 (Numero,Folio) VALUES (1,'V1'),(2,'V2'),(3,'V3')"_s,
         u"CREATE TRIGGER falla_linea BEFORE INSERT ON documentodescripcion "
         "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='prueba'"_s});
    Linea(c, u"51"_s, u"factura"_s, u"A"_s, 2, 100);
    AGuardar d = Documento(u"factura"_s, u"51"_s);
    d.documento.origen.DocumentoOrigen = u"venta"_s;
    d.documento.origen.TablaOrigen = u"documentoventa"_s;
    d.documento.origen.TablaFoliosFactura = u"foliosfactura_caja1_001"_s;
    d.documento.origen.NumeroControl = u"71"_s;
    const auto estados = [&] {
        return Filas(c,
                     u"SELECT CONCAT(Folio_Documento,'=',COALESCE(Estado_Documento,'')) "
                     "FROM documentoventa ORDER BY Folio_Documento"_s);
    };

    // A failed save leaves the list and every note as they were.
    EXPECT_FALSE(GuardarPrueba(c).Guardar(d).Guardado());
    EXPECT_EQ(estados(), (std::vector<std::string>{"V1=", "V2=venta", "V3=Cancelado", "V4="}));
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM foliosfactura_caja1_001"_s), 3);

    Sembrar(c, {u"DROP TRIGGER falla_linea"_s});
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    const std::string facturado = "Facturado " + r.folio.toStdString();
    EXPECT_EQ(
        estados(),
        (std::vector<std::string>{"V1=" + facturado, "V2=" + facturado, "V3=Cancelado", "V4="}));
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM information_schema.tables WHERE "
                     "table_schema=DATABASE() AND table_name='foliosfactura_caja1_001'"_s),
              0);
    EXPECT_FALSE(r.control.isEmpty());
    for (const char* viejo : {"71", "72", "73", "74"})
        EXPECT_NE(r.control.toStdString(), viejo);
    EXPECT_EQ(Filas(c,
                    u"SELECT Control_Documento FROM documento WHERE "
                    "Nombre_Documento='factura'"_s),
              std::vector<std::string>{r.control.toStdString()});
}

TEST_F(GuardarDocumentoTest, UnaListaAjenaONoValidaNoSeToca)
{
    Sembrar(c, {u"CREATE TABLE foliosfactura_caja2_001 LIKE foliosfactura"_s});
    Linea(c, u"52"_s, u"factura"_s, u"A"_s, 1, 100);
    for (const QString& lista :
         {u"foliosfactura_caja2_001"_s, u"foliosfactura_caja1_001`; DROP TABLE cliente; --"_s,
          u"cliente"_s}) {
        SCOPED_TRACE(lista);
        AGuardar d = Documento(u"factura"_s, u"52"_s);
        d.documento.origen.DocumentoOrigen = u"venta"_s;
        d.documento.origen.TablaOrigen = u"documentoventa"_s;
        d.documento.origen.TablaFoliosFactura = lista;
        EXPECT_FALSE(GuardarPrueba(c).Guardar(d).Guardado());
    }
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documento"_s), 0);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM foliosfactura_caja2_001"_s), 0);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cliente"_s), 1);
}

TEST_F(GuardarDocumentoTest, FacturaDirectaEscribeSuNotaDeVentaCompanera)
{
    Producto(u"Y"_s, 10);
    Linea(c, u"61"_s, u"factura"_s, u"Y"_s, 2, 100);
    AGuardar d = Documento(u"factura"_s, u"61"_s);
    Pagado(d, 50, {50, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    const std::string control = r.control.toStdString();

    EXPECT_EQ(Filas(c,
                    u"SELECT Nombre_Documento, Control_Documento, Total_Documento, "
                    "COALESCE(Abonado_Documento,0), COALESCE(Saldo_Documento,0) "
                    "FROM documento"_s),
              std::vector<std::string>{"factura | " + control + " | 200 | 0 | 0"});
    EXPECT_EQ(Filas(c,
                    u"SELECT Nombre_Documento, Control_Documento, Estado_Documento, "
                    "Total_Documento, Abonado_Documento, Saldo_Documento FROM documentoventa"_s),
              std::vector<std::string>{"venta | " + control + " | Facturado "
                                       + r.folio.toStdString() + " | 200 | 50 | 150"});
    EXPECT_EQ(Filas(c,
                    u"SELECT Documento, Actualizados, Verificados FROM documentodescripcion "
                    "ORDER BY Documento"_s),
              (std::vector<std::string>{"factura | 0 | 0", "venta | 2 | 0"}));
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='Y'"_s), 8);
    EXPECT_EQ(Filas(c, u"SELECT Cantidad_cobro, Nota_cobro FROM cobro"_s),
              std::vector<std::string>{"50 | " + control});
    EXPECT_EQ(Numero(u"SELECT Ejercido FROM cliente WHERE Codigo_cliente='C1'"_s), 150);
}

TEST_F(GuardarDocumentoTest, CadaDevolucionDeUnaNotaOfreceLoDevuelto)
{
    Origen(c, u"documentoventa"_s, 81, u"V8"_s, u"venta"_s, QString());
    int n = 0;
    for (const double devuelto : {300.0, 50.0}) {
        SCOPED_TRACE(devuelto);
        const QString set = QString::number(70 + ++n);
        Linea(c, set, u"devolucion"_s, u"A"_s, 1, devuelto);
        AGuardar d = Documento(u"devolucion"_s, set);
        d.documento.origen.DocumentoOrigen = u"venta"_s;
        d.documento.origen.FolioOrigen = u"V8"_s;
        d.documento.origen.TablaOrigen = u"documentoventa"_s;
        d.documento.origen.NumeroControl = u"81"_s;
        EXPECT_EQ(GuardarPrueba(c).SaldoAFavorPrevisto(d), devuelto);
        d.respuestas.crearNotaSaldo = true;
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        ASSERT_TRUE(r.Guardado()) << r.mensaje;
        EXPECT_EQ(Numero(u"SELECT Total_Documento FROM documento WHERE Nombre_Documento='credito' "
                         "ORDER BY No_Documento DESC LIMIT 1"_s),
                  devuelto);
        // The return's own balance stays as its save left it.
        EXPECT_EQ(Filas(c,
                        u"SELECT COALESCE(Credito_Documento,0) FROM documento WHERE "
                        "Nombre_Documento='devolucion' AND Folio_Documento='"_s
                            + r.folio + u"'"_s),
                  std::vector<std::string>{"0"});
    }
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documento WHERE Nombre_Documento='credito' "
                     "AND Control_Documento=81"_s),
              2);
}

TEST_F(GuardarDocumentoTest, LoNoEntregadoDeUnPedidoQuedaEnOtroPedido)
{
    struct Caso
    {
        double entregado;
        std::vector<std::string> pendiente; // lines of the new order
    };
    const std::vector<Caso> casos{
        {6, {"A | 4 | 10 | 40 | 4 | 44"}},
        {10, {}},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.entregado);
        ++n;
        Sembrar(c, {u"DELETE FROM documento"_s, u"DELETE FROM documentodescripcion"_s});
        Origen(c, u"documento"_s, 90 + n, u"P5"_s, u"pedido"_s, QString());
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documentodescripcion (Folio,Documento,Codigo,"
                               "Descripcion,Cantidad,Precio,Importe,Iva,Total,Verificador) "
                               "VALUES ('P5','pedido','A','A',10,10,100,10,110,0)"_s))
            << c.UltimoError().Mensaje;
        const QString set = QString::number(80 + n);
        Linea(c, set, u"venta"_s, u"A"_s, caso.entregado, 10);
        AGuardar d = Documento(u"venta"_s, set);
        d.documento.origen.DocumentoOrigen = u"pedido"_s;
        d.documento.origen.FolioOrigen = u"P5"_s;
        d.documento.origen.TablaOrigen = u"documento"_s;
        d.documento.origen.NumeroControl = QString::number(90 + n);
        d.documento.encabezado.pedidoPendiente = true;
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        ASSERT_TRUE(r.Guardado()) << r.mensaje;
        EXPECT_EQ(Filas(c, u"SELECT Estado_Documento FROM documento WHERE Folio_Documento='P5'"_s),
                  std::vector<std::string>{"venta"});
        EXPECT_EQ(Filas(c,
                        u"SELECT d.Codigo, d.Cantidad, d.Precio, d.Importe, d.Iva, d.Total "
                        "FROM documentodescripcion d JOIN documento h ON "
                        "h.Folio_Documento=d.Folio AND h.Nombre_Documento=d.Documento "
                        "WHERE d.Documento='pedido' AND d.Folio<>'P5'"_s),
                  caso.pendiente);
        const auto pedidos = Filas(c,
                                   u"SELECT Control_Documento, Total_Documento FROM documento "
                                   "WHERE Nombre_Documento='pedido' AND Folio_Documento<>'P5'"_s);
        if (caso.pendiente.empty()) {
            EXPECT_TRUE(pedidos.empty());
            continue;
        }
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].substr(pedidos[0].find(" | ")), " | 0");
        const std::string control = pedidos[0].substr(0, pedidos[0].find(" | "));
        EXPECT_NE(control, r.control.toStdString());
        // The counter moved past it: the next document cannot be handed the same number.
        EXPECT_GT(Numero(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s),
                  std::stod(control) - 1);
    }
}

TEST_F(GuardarDocumentoTest, UnaNotaDeCreditoDeUnOrigenLimpiaSuEstado)
{
    Origen(c, u"documento"_s, 95, u"F1"_s, u"factura"_s, u"Facturado 3"_s);
    Origen(c, u"documento"_s, 96, u"F2"_s, u"factura"_s, u"Facturado 4"_s);
    Linea(c, u"88"_s, u"credito"_s, u"A"_s, 1, 10);
    AGuardar d = Documento(u"credito"_s, u"88"_s);
    d.documento.origen.DocumentoOrigen = u"factura"_s;
    d.documento.origen.FolioOrigen = u"F1"_s;
    d.documento.origen.TablaOrigen = u"documento"_s;
    d.documento.origen.NumeroControl = u"95"_s;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Filas(c,
                    u"SELECT Folio_Documento, Estado_Documento FROM documento "
                    "WHERE Nombre_Documento='factura' ORDER BY Folio_Documento"_s),
              (std::vector<std::string>{"F1 | ", "F2 | Facturado 4"}));
}

TEST_F(GuardarDocumentoTest, UnGuardadoReintentadoDejaUnSoloPedidoPendiente)
{
    Sembrar(c,
            {u"CREATE TABLE interbloqueo_visto (n INT) ENGINE=Aria"_s,
             u"CREATE TRIGGER interbloqueo_una_vez BEFORE INSERT ON cobro "
             "FOR EACH ROW BEGIN IF (SELECT COUNT(*) FROM interbloqueo_visto)=0 THEN "
             "INSERT INTO interbloqueo_visto VALUES (1); SIGNAL SQLSTATE '40001' "
             "SET MYSQL_ERRNO=1213, MESSAGE_TEXT='interbloqueo'; END IF; END"_s});
    Origen(c, u"documento"_s, 97, u"P7"_s, u"pedido"_s, QString());
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documentodescripcion (Folio,Documento,Codigo,"
                           "Descripcion,Cantidad,Precio,Importe,Total,Verificador) "
                           "VALUES ('P7','pedido','A','A',10,10,100,100,0)"_s));
    Linea(c, u"89"_s, u"venta"_s, u"A"_s, 6, 10);
    AGuardar d = Documento(u"venta"_s, u"89"_s);
    Pagado(d, 60, {60, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    d.documento.origen.DocumentoOrigen = u"pedido"_s;
    d.documento.origen.FolioOrigen = u"P7"_s;
    d.documento.origen.TablaOrigen = u"documento"_s;
    d.documento.origen.NumeroControl = u"97"_s;
    d.documento.encabezado.pedidoPendiente = true;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM interbloqueo_visto"_s), 1);
    EXPECT_EQ(Filas(c,
                    u"SELECT Folio_Documento, Estado_Documento FROM documento "
                    "ORDER BY No_Documento"_s)
                  .size(),
              2u);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion WHERE Documento='pedido' "
                     "AND Folio<>'P7'"_s),
              1);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cobro"_s), 1);
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s), 94);
}

TEST_F(GuardarDocumentoTest, ElConjuntoSeBorraConElGuardadoONadaSeGuarda)
{
    Linea(c, u"71"_s, u"venta"_s, u"A"_s, 2, 100);
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('A', '71')"_s));
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(Documento(u"venta"_s, u"71"_s));
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=71"_s), 0);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM serieaux WHERE FolioTabla='71'"_s), 0);

    // A set that cannot be deleted would be offered again and saved twice: nothing is saved.
    Linea(c, u"72"_s, u"venta"_s, u"A"_s, 1, 100);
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
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM cobro"_s), 0);
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s), 98);
    EXPECT_EQ(c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString(),
              control);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=72"_s), 1);
}

TEST_F(GuardarDocumentoTest, UnDocumentoCanceladoEntretantoNoSeGuarda)
{
    Linea(c, u"73"_s, u"venta"_s, u"A"_s, 1, 100);
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(Documento(u"venta"_s, u"73"_s));
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    // Another station cancels it while this one still shows it.
    Sembrar(c, {u"UPDATE documentoventa SET Estado_Documento='Cancelado'"_s});
    Linea(c, u"74"_s, u"venta"_s, u"A"_s, 5, 100);
    AGuardar d = Documento(u"venta"_s, u"74"_s);
    d.documento.NoDocumento =
        c.ValorEscalar(u"SELECT No_Documento FROM documentoventa"_s).toString();
    d.documento.DocumentoModificado = true;
    const ResultadoGuardado otra = GuardarPrueba(c).Guardar(d);
    EXPECT_FALSE(otra.Guardado());
    EXPECT_EQ(otra.mensaje,
              u"Este documento fue cancelado mientras lo tenías abierto; no se guardó."_s);
    EXPECT_EQ(Filas(c, u"SELECT Total_Documento, Estado_Documento FROM documentoventa"_s),
              std::vector<std::string>{"100 | Cancelado"});
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s), 99);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=74"_s), 1);
}

TEST_F(GuardarDocumentoTest, UnSaldoSoloCambiaSuPropioDocumento)
{
    // An order with a balance of its own; the invoice made from it shares its control number.
    Origen(c, u"documento"_s, 90, u"P9"_s, u"pedido"_s, QString());
    Sembrar(c,
            {u"UPDATE documento SET Total_Documento=700, Saldo_Documento=0, "
             "Abonado_Documento=0"_s,
             u"INSERT INTO documento (Control_Documento, Folio_Documento, Nombre_Documento, "
             "No_cliente, Total_Documento, Saldo_Documento) VALUES (91, 'F0', 'factura', "
             "'C1', 50, 50)"_s,
             u"INSERT INTO documento (Control_Documento, Folio_Documento, Nombre_Documento, "
             "No_cliente, Total_Documento, Saldo_Documento) VALUES (92, '1', 'credito', "
             "'C1', 30, 30)"_s});
    Linea(c, u"75"_s, u"factura"_s, u"A"_s, 1, 1000);
    AGuardar d = Documento(u"factura"_s, u"75"_s);
    d.documento.origen.DocumentoOrigen = u"pedido"_s;
    d.documento.origen.FolioOrigen = u"P9"_s;
    d.documento.origen.TablaOrigen = u"documento"_s;
    d.documento.origen.NumeroControl = u"90"_s;
    Pagado(d, 400, {400, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(Filas(c,
                    u"SELECT Nombre_Documento, COALESCE(Abonado_Documento,0), "
                    "COALESCE(Saldo_Documento,0) FROM documento WHERE Control_Documento=90 "
                    "ORDER BY No_Documento"_s),
              (std::vector<std::string>{"pedido | 0 | 0", "factura | 400 | 600"}));
    // The invoices' open balances, each once; the credit note is no debt.
    EXPECT_EQ(Numero(u"SELECT Ejercido FROM cliente WHERE Codigo_cliente='C1'"_s), 650);
}

TEST_F(GuardarDocumentoTest, UnSaldoNecesitaUnaEmpresaValida)
{
    struct Caso
    {
        const char* nombre;
        QString tipo;
        QString empresa;
        double pagado; // of a total of 300
        bool guardado;
        QString mensaje;
    };
    const QString sinCliente = u"Este documento deja un saldo de $ 300 y no tiene un cliente "
                               "válido: elige el cliente o págalo completo. No se guardó nada."_s;
    const std::vector<Caso> casos{
        {"factura sin cliente", u"factura"_s, QString(), 0, false, sinCliente},
        {"nota de cliente que no existe", u"venta"_s, u"NO"_s, 0, false, sinCliente},
        {"nota en parte", u"venta"_s, QString(), 100, false,
         u"Este documento deja un saldo de $ 200 y no tiene un cliente válido: elige el cliente "
         "o págalo completo. No se guardó nada."_s},
        {"compra sin proveedor", u"compra"_s, QString(), 0, false,
         u"Este documento deja un saldo de $ 300 y no tiene un proveedor válido: elige el "
         "proveedor o págalo completo. No se guardó nada."_s},
        {"nota pagada sin cliente", u"venta"_s, QString(), 300, true, QString()},
        {"cotización sin cliente", u"cotizacion"_s, QString(), 0, true, QString()},
        {"factura de cliente", u"factura"_s, u"C1"_s, 0, true, QString()},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString set = QString::number(80 + ++n);
        Linea(c, set, caso.tipo, u"B"_s, 3, 100);
        AGuardar d = Documento(caso.tipo, set);
        d.documento.encabezado.CodigoEmpresa = caso.empresa;
        if (caso.pagado > 0)
            Pagado(d, caso.pagado, {caso.pagado, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                   caso.tipo == u"compra"_s ? 423 : 42);
        const double antes = Numero(u"SELECT Existencias_producto FROM producto "
                                    "WHERE Codigo_producto='B'"_s);
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        EXPECT_EQ(r.Guardado(), caso.guardado);
        EXPECT_EQ(r.mensaje, caso.mensaje);
        if (!caso.guardado)
            EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto "
                             "WHERE Codigo_producto='B'"_s),
                      antes);
    }
}

TEST_F(GuardarDocumentoTest, LoQueNoCabeSeRechazaSinEscribir)
{
    struct Caso
    {
        const char* nombre;
        std::function<void(AGuardar&)> cambiar;
        QString mensaje;
    };
    const QString largo256(256, u'x');
    const std::vector<Caso> casos{
        {"observaciones largas",
         [&](AGuardar& d) { d.documento.encabezado.observaciones = largo256; },
         u"El campo Observaciones admite a lo más 255 caracteres y tiene 256. Acórtalo e "
         "inténtalo de nuevo; no se guardó nada."_s},
        {"código postal largo", [](AGuardar& d) { d.documento.encabezado.cp = u"123456"_s; },
         u"El campo Código postal admite a lo más 5 caracteres y tiene 6. Acórtalo e inténtalo "
         "de nuevo; no se guardó nada."_s},
        {"folio largo",
         [](AGuardar& d) { d.documento.encabezado.folioManual = u"1234567890123456"_s; },
         u"El campo Folio admite a lo más 15 caracteres y tiene 16. Acórtalo e inténtalo de "
         "nuevo; no se guardó nada."_s},
        {"folio con emoji",
         [](AGuardar& d) { d.documento.encabezado.folioManual = u"7\U0001F600"_s; },
         u"El campo Folio tiene caracteres que no se pueden guardar (emojis u otros símbolos "
         "especiales). Quítalos e inténtalo de nuevo; no se guardó nada."_s},
        {"nombre con emoji",
         [](AGuardar& d) { d.documento.encabezado.nombreEmpresa = u"Ana 🌮"_s; },
         u"El campo Nombre tiene caracteres que no se pueden guardar (emojis u otros símbolos "
         "especiales). Quítalos e inténtalo de nuevo; no se guardó nada."_s},
    };
    Linea(c, u"91"_s, u"venta"_s, u"A"_s, 1, 100);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        AGuardar d = Documento(u"venta"_s, u"91"_s);
        caso.cambiar(d);
        const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
        EXPECT_FALSE(r.Guardado());
        EXPECT_EQ(r.mensaje, caso.mensaje);
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 0);
    }
    // Spanish text, quotes and a full-length value are stored as typed.
    AGuardar d = Documento(u"venta"_s, u"91"_s);
    d.documento.encabezado.observaciones =
        u"Ñandú \"El Güero\" O'Brien ¿sí? ¡no! €"_s + QString(218, u'y');
    d.documento.encabezado.cp = u"06700"_s;
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(d);
    ASSERT_TRUE(r.Guardado()) << r.mensaje;
    EXPECT_EQ(c.ValorEscalar(u"SELECT Observaciones_Documento FROM documentoventa"_s).toString(),
              d.documento.encabezado.observaciones);
}

TEST_F(GuardarDocumentoTest, UnControlQueNoCabeNoGuardaYLoDice)
{
    Sembrar(c,
            {u"DELETE FROM dato WHERE Dato='ControlDocumento'"_s,
             u"INSERT INTO dato (Dato, Valor, Descripcion) VALUES "
             "('ControlDocumento', '8388607', '')"_s});
    Linea(c, u"95"_s, u"venta"_s, u"A"_s, 1, 100);
    const ResultadoGuardado r = GuardarPrueba(c).Guardar(Documento(u"venta"_s, u"95"_s));
    EXPECT_FALSE(r.Guardado());
    EXPECT_EQ(r.mensaje,
              u"El número de control 8388608 ya no cabe en los documentos (el máximo "
              "es 8388607); no se guardó nada."_s);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentoventa"_s), 0);
    EXPECT_EQ(Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A'"_s),
              100);
}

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

    struct Caso
    {
        const char* nombre;
        const AGuardar* datos;
        const ResultadoGuardado* resultado;
        bool lineaNueva;
        GuardarDocumento::Comprobado esperado;
    };
    using C = GuardarDocumento::Comprobado;
    const std::vector<Caso> casos{
        {"conjunto borrado", &d, &r, false, C::Guardado},
        {"línea tecleada después", &d, &r, true, C::Guardado},
        {"números de otra estación", &d, &ajeno, true, C::NoGuardado},
        {"sin conjunto, guardada", &sinConjunto, &nota, false, C::Guardado},
        {"sin conjunto, no guardada", &sinConjunto, &ajeno, false, C::NoGuardado},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (caso.lineaNueva
            && Numero(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=96"_s) == 0)
            Linea(c, u"96"_s, u"venta"_s, u"B"_s, 1, 5);
        EXPECT_EQ(GuardarPrueba(c).Comprobar(*caso.datos, *caso.resultado), caso.esperado);
    }
}
