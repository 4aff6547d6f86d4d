#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "documents/modActualizar_existencias_agrupacion.h"
#include "documents/modDocumentoProductos.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

constexpr quint8 modoExistencias = 0;
constexpr quint8 modoVerificador = 1;
constexpr quint8 modoAmbos = 2;

const char* NombreModo(quint8 modo)
{
    return modo == modoExistencias ? "Existencias"
        : modo == modoVerificador  ? "Verificador"
                                   : "Ambos";
}

class AplicarLineasTest : public ::testing::Test
{
protected:
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
    int m_ultimoSet = 100;

    void SetUp() override
    {
        Sembrar(c,
                {u"ALTER TABLE almacen ADD Almacen02 double default 0"_s,
                 u"INSERT INTO dato VALUES ('Almacen02','Bodega','Texto')"_s});
    }

    void Producto(const QString& codigo, double existencias,
                  const QString& categoria = u"Producto"_s, double verificador = 0)
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO producto (Codigo_producto,Nombre_producto,"
                               "Existencias_producto,Verificador_producto,Categoria_producto,"
                               "Costo_promedio_producto,Iva_producto,Ieps_producto) "
                               "VALUES (?,?,?,?,?,0,'16','0')"_s,
                               {codigo, codigo, existencias, verificador, categoria}))
            << c.UltimoError().Mensaje;
    }

    void Almacen(const QString& codigo, double cantidad)
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO almacen (Codigo,Almacen02) VALUES (?,?)"_s,
                               {codigo, cantidad}));
    }

    QString NuevoSet() { return QString::number(++m_ultimoSet); }

    void Linea(const QString& set, const QString& tipo, const QString& codigo, double cantidad,
               double precio = 10, double actualizados = 0)
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documentoaux (Codigo,Descripcion,Cantidad,Precio,"
                               "Importe,Actualizados,FolioTabla,DocumentoTabla,ComputadoraTabla) "
                               "VALUES (?,?,?,?,?,?,?,?,'caja1')"_s,
                               {codigo, codigo, cantidad, precio, cantidad * precio, actualizados,
                                set.toLongLong(), tipo}))
            << c.UltimoError().Mensaje;
    }

    void CambiarCantidad(const QString& set, const QString& codigo, double cantidad)
    {
        ASSERT_TRUE(
            c.Ejecutar(u"UPDATE documentoaux SET Cantidad=? WHERE FolioTabla=? AND Codigo=?"_s,
                       {cantidad, set.toLongLong(), codigo}));
    }

    void QuitarLineas(const QString& set, const QString& codigo)
    {
        ASSERT_TRUE(c.Ejecutar(u"DELETE FROM documentoaux WHERE FolioTabla=? AND Codigo=?"_s,
                               {set.toLongLong(), codigo}));
    }

    bool Guardar(quint8 modo, const QString& folio, const QString& tipo, const QString& set,
                 const QString& almacen = QString(), quint8 aplicar = 1, bool conImpuestos = true,
                 const QString& regIeps = u"NA"_s)
    {
        modDocumentoProductos lineas(c, modo, 2);
        return bool(EjecutarEnTransaccion(c, [&] {
            return lineas.AplicarLineasDocumento(folio, tipo, aplicar, conImpuestos, set, almacen,
                                                 regIeps);
        }));
    }

    double Numero(const QString& sql, const QVariantList& valores = {})
    {
        const Escalar valor = c.ConsultarEscalar(sql, valores);
        EXPECT_TRUE(valor.Leido()) << sql;
        return valor.valor.toDouble();
    }

    double Existencias(const QString& codigo)
    {
        return Numero(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto=?"_s,
                      {codigo});
    }
    double Verificador(const QString& codigo)
    {
        return Numero(u"SELECT Verificador_producto FROM producto WHERE Codigo_producto=?"_s,
                      {codigo});
    }
    double Almacen02(const QString& codigo)
    {
        return Numero(u"SELECT Almacen02 FROM almacen WHERE Codigo=?"_s, {codigo});
    }
    /// The counter the mode moves on a document that is not a warehouse document.
    double Contador(quint8 modo, const QString& codigo)
    {
        return modo == modoVerificador ? Verificador(codigo) : Existencias(codigo);
    }

    /// Every counter of products, warehouse columns and element stock, one text per row.
    std::vector<std::string> Contadores()
    {
        std::vector<std::string> filas =
            Filas(c,
                  u"SELECT Codigo_producto,Existencias_producto,Verificador_producto FROM producto "
                  "ORDER BY Codigo_producto"_s);
        for (const std::string& fila :
             Filas(c, u"SELECT Codigo,Almacen02 FROM almacen ORDER BY Codigo"_s))
            filas.push_back("almacen " + fila);
        return filas;
    }
};

} // namespace

TEST_F(AplicarLineasTest, NotaDeVentaSeGuardaCambiaYSeQuita)
{
    for (quint8 modo : {modoExistencias, modoVerificador, modoAmbos}) {
        SCOPED_TRACE(NombreModo(modo));
        const QString codigo = u"V%1"_s.arg(modo);
        const QString folio = u"N%1"_s.arg(modo);
        Producto(codigo, 20, u"Producto"_s, 20);
        const QString set = NuevoSet();
        Linea(set, u"venta"_s, codigo, 5);

        ASSERT_TRUE(Guardar(modo, folio, u"venta"_s, set));
        EXPECT_EQ(Contador(modo, codigo), 15);
        EXPECT_EQ(modo == modoVerificador ? Existencias(codigo) : Verificador(codigo), 20);
        EXPECT_EQ(Filas(c,
                        u"SELECT Cantidad,Actualizados,Verificador FROM documentodescripcion "
                        "WHERE Folio='%1' AND Documento='venta'"_s.arg(folio)),
                  std::vector<std::string>{modo == modoVerificador ? "0 | 5 | 5" : "5 | 5 | 0"});

        ASSERT_TRUE(Guardar(modo, folio, u"venta"_s, set));
        EXPECT_EQ(Contador(modo, codigo), 15);

        CambiarCantidad(set, codigo, 7);
        ASSERT_TRUE(Guardar(modo, folio, u"venta"_s, set));
        EXPECT_EQ(Contador(modo, codigo), 13);

        QuitarLineas(set, codigo);
        ASSERT_TRUE(Guardar(modo, folio, u"venta"_s, set));
        EXPECT_EQ(Contador(modo, codigo), 20);
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion WHERE Folio=?"_s, {folio}), 0);
    }
}

TEST_F(AplicarLineasTest, UnaUnidadDeshechaSeRepiteDesdeElPrincipio)
{
    Producto(u"A"_s, 20);
    const QString set = NuevoSet();
    Linea(set, u"venta"_s, u"A"_s, 5);
    modDocumentoProductos lineas(c, modoExistencias, 2);
    const auto aplicar = [&] {
        return lineas.AplicarLineasDocumento(u"N1"_s, u"venta"_s, 1, true, set, QString(), u"NA"_s);
    };
    // As after a deadlock: everything done is rolled back and the work runs again.
    EXPECT_FALSE(EjecutarEnTransaccion(c, [&] { return aplicar() && false; }));
    EXPECT_EQ(Existencias(u"A"_s), 20);
    EXPECT_EQ(Numero(u"SELECT SUM(Actualizados) FROM documentoaux"_s), 0);
    ASSERT_TRUE(EjecutarEnTransaccion(c, aplicar));
    EXPECT_EQ(Existencias(u"A"_s), 15);
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion"_s), 1);
}

TEST_F(AplicarLineasTest, UnProductoEnDosLineasSeMueveUnaVezPorLaSuma)
{
    struct Caso
    {
        quint8 modo;
        const char* tipo;
        double existencias; // after the save
        double almacen;
    };
    const Caso casos[] = {
        {modoExistencias, "venta", 15, 20},  {modoAmbos, "venta", 15, 20},
        {modoExistencias, "salida", 15, 15}, {modoAmbos, "salida", 20, 15},
        {modoVerificador, "salida", 20, 15},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        const QString tipo = QString::fromUtf8(caso.tipo);
        SCOPED_TRACE(std::string(NombreModo(caso.modo)) + " " + caso.tipo);
        const QString codigo = u"D%1"_s.arg(++n);
        Producto(codigo, 20);
        Almacen(codigo, 20);
        const QString set = NuevoSet();
        Linea(set, tipo, codigo, 2);
        Linea(set, tipo, codigo, 3);
        const QString almacen = tipo == u"salida"_s ? u"02"_s : QString();
        ASSERT_TRUE(Guardar(caso.modo, u"F%1"_s.arg(n), tipo, set, almacen));
        EXPECT_EQ(Existencias(codigo), caso.existencias);
        EXPECT_EQ(Almacen02(codigo), caso.almacen);
        EXPECT_EQ(Numero(u"SELECT SUM(Actualizados) FROM documentoaux WHERE FolioTabla=?"_s,
                         {set.toLongLong()}),
                  5);

        ASSERT_TRUE(Guardar(caso.modo, u"F%1"_s.arg(n), tipo, set, almacen));
        EXPECT_EQ(Existencias(codigo), caso.existencias);
        EXPECT_EQ(Almacen02(codigo), caso.almacen);
    }
}

TEST_F(AplicarLineasTest, UnServicioSeGuardaSinMoverContadores)
{
    for (quint8 modo : {modoExistencias, modoVerificador, modoAmbos}) {
        SCOPED_TRACE(NombreModo(modo));
        const QString codigo = u"S%1"_s.arg(modo);
        const QString folio = u"N%1"_s.arg(modo);
        Producto(codigo, 20, u"Servicio"_s, 20);
        const QString set = NuevoSet();
        Linea(set, u"venta"_s, codigo, 5);
        ASSERT_TRUE(Guardar(modo, folio, u"venta"_s, set));
        CambiarCantidad(set, codigo, 8);
        ASSERT_TRUE(Guardar(modo, folio, u"venta"_s, set));
        EXPECT_EQ(Existencias(codigo), 20);
        EXPECT_EQ(Verificador(codigo), 20);
        EXPECT_EQ(Numero(u"SELECT Cantidad+Verificador FROM documentodescripcion WHERE Folio=?"_s,
                         {folio}),
                  8);
    }
}

TEST_F(AplicarLineasTest, EntradaAlAlmacen02PorModo)
{
    struct Caso
    {
        quint8 modo;
        double existenciasTrasCuatro;
        double existenciasTrasSeis;
    };
    const Caso casos[] = {
        {modoExistencias, 14, 16},
        {modoVerificador, 10, 10},
        {modoAmbos, 10, 10},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(NombreModo(caso.modo));
        const QString codigo = u"E%1"_s.arg(caso.modo);
        const QString folio = u"EN%1"_s.arg(caso.modo);
        Producto(codigo, 10, u"Producto"_s, 10);
        Almacen(codigo, 3);
        const QString set = NuevoSet();
        Linea(set, u"entrada"_s, codigo, 4);
        ASSERT_TRUE(Guardar(caso.modo, folio, u"entrada"_s, set, u"02"_s));
        EXPECT_EQ(Almacen02(codigo), 7);
        EXPECT_EQ(Existencias(codigo), caso.existenciasTrasCuatro);
        EXPECT_EQ(Verificador(codigo), 10);

        CambiarCantidad(set, codigo, 6);
        ASSERT_TRUE(Guardar(caso.modo, folio, u"entrada"_s, set, u"02"_s));
        EXPECT_EQ(Almacen02(codigo), 9);
        EXPECT_EQ(Existencias(codigo), caso.existenciasTrasSeis);
        EXPECT_EQ(Verificador(codigo), 10);
    }
}

TEST_F(AplicarLineasTest, GuardarSinCambiosNoMueveNada)
{
    Sembrar(c, {u"INSERT INTO agrupacion VALUES ('KIT','ELEM',2,1)"_s});
    Producto(u"KIT"_s, 30);
    Producto(u"ELEM"_s, 50);
    Producto(u"P"_s, 40);
    Producto(u"SERV"_s, 0, u"Servicio"_s);
    for (const QString& codigo : {u"KIT"_s, u"P"_s, u"SERV"_s})
        Almacen(codigo, 25);
    const QString tipos[] = {u"venta"_s, u"entrada"_s, u"compra"_s, u"salida"_s};
    for (quint8 modo : {modoExistencias, modoVerificador, modoAmbos}) {
        for (const QString& tipo : tipos) {
            SCOPED_TRACE(std::string(NombreModo(modo)) + " " + tipo.toStdString());
            const QString set = NuevoSet();
            Linea(set, tipo, u"KIT"_s, 3);
            Linea(set, tipo, u"P"_s, 2);
            Linea(set, tipo, u"P"_s, 1);
            Linea(set, tipo, u"SERV"_s, 4);
            Linea(set, tipo, u"NOEXISTE"_s, 1);
            const QString folio = u"U%1%2"_s.arg(modo).arg(tipo);
            const QString almacen =
                (tipo == u"entrada"_s || tipo == u"salida"_s) ? u"02"_s : QString();
            ASSERT_TRUE(Guardar(modo, folio, tipo, set, almacen));
            const std::vector<std::string> tras = Contadores();
            ASSERT_TRUE(Guardar(modo, folio, tipo, set, almacen));
            EXPECT_EQ(Contadores(), tras);
            ASSERT_TRUE(Guardar(modo, folio, tipo, set, almacen));
            EXPECT_EQ(Contadores(), tras);
        }
    }
}

TEST_F(AplicarLineasTest, AlmacenQueNoExisteNoMueveNadaYFalla)
{
    Producto(u"A"_s, 10);
    Almacen(u"A"_s, 10);
    const QString set = NuevoSet();
    Linea(set, u"salida"_s, u"A"_s, 4);
    const QString numeros[] = {u"03"_s, u"2"_s, u""_s, u"02`=0 WHERE 1;--"_s, u"0 2"_s};
    for (const QString& numero : numeros) {
        SCOPED_TRACE(numero);
        EXPECT_FALSE(Guardar(modoExistencias, u"S1"_s, u"salida"_s, set, numero));
        EXPECT_EQ(Existencias(u"A"_s), 10);
        EXPECT_EQ(Almacen02(u"A"_s), 10);
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion"_s), 0);
    }
    // A warehouse of `dato` whose column is missing: the product moved first, and the failed
    // warehouse statement takes that back with the whole unit.
    Sembrar(c, {u"INSERT INTO dato VALUES ('Almacen03','Otra','Texto')"_s});
    EXPECT_FALSE(Guardar(modoExistencias, u"S1"_s, u"salida"_s, set, u"03"_s));
    EXPECT_EQ(Existencias(u"A"_s), 10);
    EXPECT_EQ(Numero(u"SELECT SUM(Actualizados) FROM documentoaux"_s), 0);
    // Without moving stock a warehouse is not needed.
    EXPECT_TRUE(Guardar(modoExistencias, u"S1"_s, u"salida"_s, set, QString(), 0));
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM documentodescripcion"_s), 1);
}

TEST_F(AplicarLineasTest, TiposSinDireccionSoloReescribenLineasYLimpianCaptura)
{
    Producto(u"A"_s, 10);
    Almacen(u"A"_s, 10);
    const QString tipos[] = {u"cotizacion"_s,  u"pedido"_s,       u"credito"_s,
                             u"requisicion"_s, u"fechaentrega"_s, u"saldofavor"_s};
    for (const QString& tipo : tipos) {
        SCOPED_TRACE(tipo);
        const QString set = NuevoSet();
        Linea(set, tipo, u"A"_s, 4);
        Sembrar(c,
                {u"INSERT INTO serieaux (Codigo,Serie_Lote,FolioTabla) VALUES "
                 "('A','S1','%1'),('B','S2','%1')"_s.arg(set),
                 u"INSERT INTO pedimentoaux (Codigo,Pedimento,FolioTabla) VALUES "
                 "('A','P1','%1'),('A','','%1'),('B','P2','%1')"_s.arg(set)});
        ASSERT_TRUE(Guardar(modoExistencias, u"X1"_s, tipo, set));
        EXPECT_EQ(Contadores(), (std::vector<std::string>{"A | 10 | 0", "almacen A | 10"}));
        EXPECT_EQ(Numero(u"SELECT SUM(Cantidad) FROM documentodescripcion WHERE Folio='X1' AND "
                         "Documento=?"_s,
                         {tipo}),
                  4);
        EXPECT_EQ(
            Filas(c, u"SELECT Codigo,Serie_Lote FROM serieaux WHERE FolioTabla='%1'"_s.arg(set)),
            std::vector<std::string>{"A | S1"});
        EXPECT_EQ(
            Filas(c, u"SELECT Codigo,Pedimento FROM pedimentoaux WHERE FolioTabla='%1'"_s.arg(set)),
            std::vector<std::string>{"A | P1"});
        EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM serie"_s)
                      + Numero(u"SELECT COUNT(*) FROM pedimento"_s),
                  0);
    }
}

// ---------------------------------------------------------------------------------------------

class CostosCompraTest : public AplicarLineasTest
{
protected:
    void ProductoConCosto(const QString& codigo, double existencias, const QVariant& promedio,
                          const QString& iva, const QString& ieps)
    {
        Producto(codigo, existencias);
        ASSERT_TRUE(c.Ejecutar(u"UPDATE producto SET Costo_promedio_producto=?,Iva_producto=?,"
                               "Ieps_producto=?,Ultimo_costo_producto=0 WHERE Codigo_producto=?"_s,
                               {promedio, iva, ieps, codigo}));
    }

    std::string Costos(const QString& codigo)
    {
        const std::vector<std::string> filas =
            Filas(c,
                  u"SELECT Existencias_producto,Ultimo_costo_producto,Costo_promedio_producto FROM "
                  "producto WHERE Codigo_producto='%1'"_s.arg(codigo));
        return filas.empty() ? std::string() : filas.front();
    }
};

TEST_F(CostosCompraTest, UltimoCostoYPromedio)
{
    struct Caso
    {
        const char* nombre;
        bool conImpuestos;
        const char* iva;
        const char* ieps;
        const char* regimen;
        double existencias;
        QVariant promedio;
        const char* esperado; // stock | last cost | average
    };
    const Caso casos[] = {
        {"con impuestos", true, "16", "0", "NA", 10, 40.0, "20 | 50 | 45"},
        {"sin impuestos, NA", false, "16", "0", "NA", 10, 40.0, "20 | 58 | 49"},
        {"sin impuestos, IEPS 8", false, "16", "8", "SI", 10, 40.0, "20 | 62.64 | 51.32"},
        {"existencia cero", true, "16", "0", "NA", 0, 40.0, "10 | 50 | 50"},
        {"existencia negativa", true, "16", "0", "NA", -4, 40.0, "6 | 50 | 50"},
        {"sin promedio", true, "16", "0", "NA", 10, QVariant(), "20 | 50 | 50"},
        {"tres decimales", true, "16", "0", "NA", 2, 10.0, "12 | 50 | 43.33"},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString codigo = u"C%1"_s.arg(++n);
        ProductoConCosto(codigo, caso.existencias, caso.promedio, QString::fromUtf8(caso.iva),
                         QString::fromUtf8(caso.ieps));
        const QString set = NuevoSet();
        Linea(set, u"compra"_s, codigo, 10, 50);
        const QString folio = u"CO%1"_s.arg(n);
        ASSERT_TRUE(Guardar(modoExistencias, folio, u"compra"_s, set, QString(), 1,
                            caso.conImpuestos, QString::fromUtf8(caso.regimen)));
        EXPECT_EQ(Costos(codigo), caso.esperado);
        // An unchanged re-save applies nothing new: the average stays.
        ASSERT_TRUE(Guardar(modoExistencias, folio, u"compra"_s, set, QString(), 1,
                            caso.conImpuestos, QString::fromUtf8(caso.regimen)));
        EXPECT_EQ(Costos(codigo), caso.esperado);
    }
}

TEST_F(CostosCompraTest, VariasLineasPromedianPorCantidadYUltimaDaElCosto)
{
    ProductoConCosto(u"A"_s, 10, 40.0, u"16"_s, u"0"_s);
    const QString set = NuevoSet();
    Linea(set, u"compra"_s, u"A"_s, 10, 50);
    Linea(set, u"compra"_s, u"A"_s, 10, 60);
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, set));
    // (40 x 10 + 55 x 20) / 30
    EXPECT_EQ(Costos(u"A"_s), "30 | 60 | 50");

    // Raised by 10 at 55: only the 10 new units are averaged in.
    Linea(set, u"compra"_s, u"A"_s, 10, 55);
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, set));
    EXPECT_EQ(Costos(u"A"_s), "40 | 55 | 51.25");
}

TEST_F(CostosCompraTest, SinAplicarExistenciasNoCambiaCostos)
{
    ProductoConCosto(u"A"_s, 10, 40.0, u"16"_s, u"0"_s);
    const QString set = NuevoSet();
    Linea(set, u"compra"_s, u"A"_s, 10, 50);
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, set, QString(), 0));
    EXPECT_EQ(Costos(u"A"_s), "10 | 0 | 40");
    EXPECT_EQ(Filas(c, u"SELECT Cantidad,Actualizados FROM documentodescripcion"_s),
              std::vector<std::string>{"10 | 0"});
}

TEST_F(CostosCompraTest, PreciosPorAjustes)
{
    struct Caso
    {
        const char* actualizar;
        const char* soloPrecio1;
        bool conImpuestos;
        quint8 aplicar;
        const char* esperado; // P1 | P2 | P3
    };
    const Caso casos[] = {
        {"1", "0", true, 1, "50.5 | 55.55 | 60.6"}, {"1", "0", false, 1, "58.58 | 64.44 | 70.3"},
        {"1", "1", true, 1, "50.5 | 1 | 1"},        {"1", "0", true, 0, "50.5 | 55.55 | 60.6"},
        {"0", "0", true, 1, "1 | 1 | 1"},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(n);
        const QString codigo = u"R%1"_s.arg(++n);
        Producto(codigo, 10);
        Sembrar(c,
                {u"UPDATE producto SET P1_producto=1,P2_producto=1,P3_producto=1,"
                 "Porc2_producto=10,Porc3_producto=20 WHERE Codigo_producto='%1'"_s.arg(codigo),
                 u"UPDATE dato SET Valor='%1' WHERE Dato='ActualizarPrecios'"_s.arg(
                     QString::fromUtf8(caso.actualizar)),
                 u"UPDATE dato SET Valor='%1' WHERE Dato='ActualizarSoloPrecio1'"_s.arg(
                     QString::fromUtf8(caso.soloPrecio1))});
        const QString set = NuevoSet();
        Linea(set, u"compra"_s, codigo, 10, 50.5);
        ASSERT_TRUE(Guardar(modoExistencias, u"P%1"_s.arg(n), u"compra"_s, set, QString(),
                            caso.aplicar, caso.conImpuestos));
        EXPECT_EQ(Filas(c,
                        u"SELECT P1_producto,P2_producto,P3_producto FROM producto WHERE "
                        "Codigo_producto='%1'"_s.arg(codigo)),
                  std::vector<std::string>{caso.esperado});
        EXPECT_EQ(Existencias(codigo), caso.aplicar ? 20 : 10);
    }
}

TEST_F(CostosCompraTest, PromedioSinValorTomaP1AlReprecio)
{
    Sembrar(c, {u"UPDATE dato SET Valor='1' WHERE Dato='ActualizarPrecios'"_s});
    Producto(u"OTRO"_s, 5);
    Sembrar(c,
            {u"UPDATE producto SET Costo_promedio_producto=NULL,P1_producto=33 "
             "WHERE Codigo_producto='OTRO'"_s});
    Producto(u"A"_s, 10);
    const QString set = NuevoSet();
    Linea(set, u"compra"_s, u"A"_s, 10, 50);
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, set));
    EXPECT_EQ(
        Numero(u"SELECT Costo_promedio_producto FROM producto WHERE Codigo_producto='OTRO'"_s), 33);
}

// ---------------------------------------------------------------------------------------------

class SeriesTest : public AplicarLineasTest
{
protected:
    void Captura(const QString& set, const QString& codigo, const QString& numero,
                 const QString& descripcion = QString(), const QString& folioSalida = QString(),
                 const QString& documentoSalida = QString())
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO serieaux (Codigo,Descripcion,Serie_Lote,Folio_Salida,"
                               "Documento_Salida,FolioTabla,DocumentoTabla,ComputadoraTabla) "
                               "VALUES (?,?,?,?,?,?,'venta','caja1')"_s,
                               {codigo, descripcion, numero, folioSalida, documentoSalida, set}))
            << c.UltimoError().Mensaje;
    }

    std::vector<std::string> Series()
    {
        return Filas(c,
                     u"SELECT Codigo,Serie_Lote,Folio_Entrada,Documento_Entrada,Folio_Salida,"
                     "Documento_Salida FROM serie ORDER BY Serie_Lote,Folio_Entrada,"
                     "Folio_Salida"_s);
    }
};

TEST_F(SeriesTest, SinRegistroPrevioQuedaUnaVezConEstaVentaComoSalida)
{
    Producto(u"A"_s, 10);
    // Another sale issued X1 from a recorded entry before.
    Sembrar(c,
            {u"INSERT INTO serie (Codigo,Descripcion,Serie_Lote,Folio_Entrada,"
             "Documento_Entrada,Folio_Salida,Documento_Salida) VALUES "
             "('A','','X1','C9','compra','N0','venta')"_s});
    const QString set = NuevoSet();
    Linea(set, u"venta"_s, u"A"_s, 2);
    Captura(set, u"A"_s, u"X1"_s, u"Sin Registro Previo"_s);
    Captura(set, u"A"_s, u"X2"_s, u"Sin Registro Previo"_s);
    const std::vector<std::string> esperadas{"A | X1 |  |  | N1 | venta",
                                             "A | X1 | C9 | compra | N0 | venta",
                                             "A | X2 |  |  | N1 | venta"};
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, set));
        EXPECT_EQ(Series(), esperadas);
    }
}

TEST_F(SeriesTest, UnaUnidadDelLotePorCadaFilaCapturada)
{
    Producto(u"A"_s, 0);
    const QString compra = NuevoSet();
    Linea(compra, u"compra"_s, u"A"_s, 3);
    for (int i = 0; i < 3; ++i)
        Captura(compra, u"A"_s, u"L1"_s);
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, compra));

    const QString venta = NuevoSet();
    Linea(venta, u"venta"_s, u"A"_s, 1);
    Captura(venta, u"A"_s, u"L1"_s);
    const std::vector<std::string> esperadas{"A | L1 | C1 | compra |  | ",
                                             "A | L1 | C1 | compra |  | ",
                                             "A | L1 | C1 | compra | N1 | venta"};
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, venta));
        EXPECT_EQ(Series(), esperadas);
    }
}

TEST_F(SeriesTest, GuardarDeNuevoLaCompraConservaLasSalidas)
{
    Producto(u"A"_s, 0);
    const QString compra = NuevoSet();
    Linea(compra, u"compra"_s, u"A"_s, 2);
    Captura(compra, u"A"_s, u"S1"_s);
    Captura(compra, u"A"_s, u"S2"_s);
    Captura(compra, u"A"_s, QString()); // a unit whose number was never typed
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, compra));

    const QString venta = NuevoSet();
    Linea(venta, u"venta"_s, u"A"_s, 1);
    Captura(venta, u"A"_s, u"S1"_s);
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, venta));

    // The purchase taken up again: its capture rows carry what the records hold.
    Sembrar(c,
            {u"UPDATE serieaux SET Folio_Salida='N1',Documento_Salida='venta' "
             "WHERE FolioTabla='%1' AND Serie_Lote='S1'"_s.arg(compra)});
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, compra));
    EXPECT_EQ(Series(),
              (std::vector<std::string>{"A | S1 | C1 | compra | N1 | venta",
                                        "A | S2 | C1 | compra |  | "}));
}

TEST_F(SeriesTest, PedimentosSeEmitenPorSuNumeroYSeBorraLaCaptura)
{
    Producto(u"A"_s, 0);
    Sembrar(c,
            {u"INSERT INTO pedimento (No,Codigo,Descripcion,Pedimento,Folio_Entrada,"
             "Documento_Entrada,Folio_Salida,Documento_Salida) VALUES "
             "(7,'A','','P-1','C1','compra','',''),(8,'A','','P-1','C1','compra','','')"_s});
    const QString set = NuevoSet();
    Linea(set, u"venta"_s, u"A"_s, 1);
    Sembrar(c,
            {u"INSERT INTO pedimentoaux (Numero,Codigo,Descripcion,Pedimento,FolioTabla) "
             "VALUES (8,'A','','P-1','%1')"_s.arg(set)});
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, set));
    EXPECT_EQ(Filas(c, u"SELECT No,Folio_Salida,Documento_Salida FROM pedimento ORDER BY No"_s),
              (std::vector<std::string>{"7 |  | ", "8 | N1 | venta"}));
    EXPECT_EQ(Numero(u"SELECT COUNT(*) FROM pedimentoaux"_s), 0);
}

TEST_F(SeriesTest, OtrosConjuntosNoSeTocan)
{
    Producto(u"A"_s, 10);
    const QString otro = NuevoSet();
    Linea(otro, u"venta"_s, u"B"_s, 1);
    Captura(otro, u"A"_s, u"X9"_s);
    Captura(otro, u"B"_s, u"X8"_s);
    Sembrar(c,
            {u"INSERT INTO pedimentoaux (Codigo,Pedimento,FolioTabla) VALUES "
             "('A','P9','%1'),('B','','%1')"_s.arg(otro)});
    const std::vector<std::string> antes =
        Filas(c, u"SELECT * FROM serieaux UNION ALL SELECT * FROM pedimentoaux"_s);

    for (const QString& tipo : {u"venta"_s, u"compra"_s, u"cotizacion"_s}) {
        SCOPED_TRACE(tipo);
        const QString set = NuevoSet();
        Linea(set, tipo, u"C"_s, 1);
        ASSERT_TRUE(Guardar(modoExistencias, u"F1"_s, tipo, set));
        EXPECT_EQ(Filas(c, u"SELECT * FROM serieaux UNION ALL SELECT * FROM pedimentoaux"_s),
                  antes);
    }
}

TEST_F(SeriesTest, SinAplicarExistenciasSeRegistranLasSeries)
{
    Producto(u"A"_s, 10);
    const QString compra = NuevoSet();
    Linea(compra, u"compra"_s, u"A"_s, 1);
    Captura(compra, u"A"_s, u"S1"_s);
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, compra, QString(), 0));
    const QString venta = NuevoSet();
    Linea(venta, u"venta"_s, u"A"_s, 1);
    Captura(venta, u"A"_s, u"S1"_s);
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, venta, QString(), 0));
    EXPECT_EQ(Series(), std::vector<std::string>{"A | S1 | C1 | compra | N1 | venta"});
    EXPECT_EQ(Existencias(u"A"_s), 10);
}

// ---------------------------------------------------------------------------------------------

class AgrupacionTest : public AplicarLineasTest
{
protected:
    void SetUp() override
    {
        AplicarLineasTest::SetUp();
        Producto(u"KIT"_s, 100);
        Producto(u"ELEM"_s, 100);
    }

    void Elemento(double unidades, double porGrupo, const QString& elemento = u"ELEM"_s)
    {
        ASSERT_TRUE(c.Ejecutar(u"DELETE FROM agrupacion"_s));
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO agrupacion VALUES ('KIT',?,?,?)"_s,
                               {elemento, unidades, porGrupo}));
    }
};

TEST_F(AgrupacionTest, LosElementosSiguenALaAgrupacion)
{
    struct Caso
    {
        double unidades;
        double porGrupo;
        std::vector<double> lineas;
        double elemento; // change of the element
    };
    const Caso casos[] = {
        {2, 1, {3}, -6}, {1, 4, {2}, -0.5}, {2, 1, {1, 2}, -6}, {3, 0, {2}, 0}, {0, 1, {2}, 0},
    };
    int n = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(++n);
        Elemento(caso.unidades, caso.porGrupo);
        const double kit = Existencias(u"KIT"_s);
        const double elemento = Existencias(u"ELEM"_s);
        const QString set = NuevoSet();
        double total = 0;
        for (double cantidad : caso.lineas) {
            Linea(set, u"venta"_s, u"KIT"_s, cantidad);
            total += cantidad;
        }
        ASSERT_TRUE(Guardar(modoExistencias, u"N%1"_s.arg(n), u"venta"_s, set));
        EXPECT_EQ(Existencias(u"KIT"_s), kit - total);
        EXPECT_DOUBLE_EQ(Existencias(u"ELEM"_s), elemento + caso.elemento);
    }
}

TEST_F(AgrupacionTest, SubirDeTresACincoTomaDosVecesLaRazon)
{
    Elemento(2, 1);
    const QString set = NuevoSet();
    Linea(set, u"venta"_s, u"KIT"_s, 3);
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, set));
    EXPECT_EQ(Existencias(u"ELEM"_s), 94);
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, set));
    EXPECT_EQ(Existencias(u"ELEM"_s), 94);
    CambiarCantidad(set, u"KIT"_s, 5);
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, set));
    EXPECT_EQ(Existencias(u"ELEM"_s), 90);
    EXPECT_EQ(Existencias(u"KIT"_s), 95);

    // Cancelling gives back what the saved lines applied.
    modActualizar_existencias_agrupacion agrupacion(c, modoExistencias);
    ASSERT_TRUE(EjecutarEnTransaccion(c, [&] {
        return agrupacion.ActualizarExistenciasElementos(
            LineasAgrupacion::Aplicadas(u"N1"_s, u"venta"_s), u"+"_s);
    }));
    EXPECT_EQ(Existencias(u"ELEM"_s), 100);
}

TEST_F(AgrupacionTest, OtrosModosYServiciosNoMuevenElementos)
{
    Elemento(2, 1);
    for (quint8 modo : {modoVerificador, modoAmbos}) {
        SCOPED_TRACE(NombreModo(modo));
        const QString set = NuevoSet();
        Linea(set, u"venta"_s, u"KIT"_s, 3);
        ASSERT_TRUE(Guardar(modo, u"M%1"_s.arg(modo), u"venta"_s, set));
        EXPECT_EQ(Existencias(u"ELEM"_s), 100);
    }
    Producto(u"SERV"_s, 100, u"Servicio"_s);
    Elemento(2, 1, u"SERV"_s);
    const QString set = NuevoSet();
    Linea(set, u"venta"_s, u"KIT"_s, 3);
    ASSERT_TRUE(Guardar(modoExistencias, u"M9"_s, u"venta"_s, set));
    EXPECT_EQ(Existencias(u"SERV"_s), 100);
}

TEST_F(AgrupacionTest, LaLlamadaDelEditorNoCambiaNada)
{
    Elemento(2, 1);
    modActualizar_existencias_agrupacion agrupacion(c, modoExistencias);
    const std::vector<std::string> antes = Contadores();
    EXPECT_TRUE(agrupacion.MoverExistenciasAgrupacion(3, u"KIT"_s, 0));
    EXPECT_TRUE(agrupacion.MoverExistenciasAgrupacion(3, u"NADA"_s, 5));
    EXPECT_EQ(Contadores(), antes);
}

TEST_F(SeriesTest, LaCompraConservaSalidasQueSuCapturaNoLleva)
{
    Producto(u"A"_s, 0);
    const QString compra = NuevoSet();
    Linea(compra, u"compra"_s, u"A"_s, 5);
    for (const QString& numero : {u"S1"_s, u"S2"_s, u"L1"_s, u"L1"_s, u"L1"_s})
        Captura(compra, u"A"_s, numero);
    Sembrar(c,
            {u"INSERT INTO pedimentoaux (Codigo,Pedimento,FolioTabla) VALUES "
             "('A','P1','%1'),('A','P1','%1')"_s.arg(compra)});
    ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, compra));

    // A sale issues units while the purchase's capture rows stay as they were taken.
    const QString venta = NuevoSet();
    Linea(venta, u"venta"_s, u"A"_s, 3);
    Captura(venta, u"A"_s, u"S1"_s);
    Captura(venta, u"A"_s, u"L1"_s);
    Captura(venta, u"A"_s, u"L1"_s);
    ASSERT_TRUE(Guardar(modoExistencias, u"N1"_s, u"venta"_s, venta));
    Sembrar(c,
            {u"UPDATE pedimento SET Folio_Salida='N1',Documento_Salida='venta' "
             "ORDER BY No LIMIT 1"_s});

    const std::vector<std::string> esperadas{
        "A | L1 | C1 | compra |  | ", "A | L1 | C1 | compra | N1 | venta",
        "A | L1 | C1 | compra | N1 | venta", "A | S1 | C1 | compra | N1 | venta",
        "A | S2 | C1 | compra |  | "};
    EXPECT_EQ(Series(), esperadas);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(Guardar(modoExistencias, u"C1"_s, u"compra"_s, compra));
        EXPECT_EQ(Series(), esperadas);
        EXPECT_EQ(Filas(c, u"SELECT Pedimento,Folio_Salida FROM pedimento ORDER BY Folio_Salida"_s),
                  (std::vector<std::string>{"P1 | ", "P1 | N1"}));
    }
}
