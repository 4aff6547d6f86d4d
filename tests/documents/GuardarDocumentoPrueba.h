/*
 * Gives save tests a seeded database and short helpers to build a document, its lines and its
 * payment. A test stages lines in documentoaux with Linea, builds the document with Documento,
 * adds a payment with Pagado when it needs one, and hands the result to GuardarPrueba. Linea and
 * Documento must get the same set number, since that is what ties the staged lines to the
 * document.
 */
#pragma once

#include <array>
#include <optional>

#include <gtest/gtest.h>

#include <QDate>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/formapago/RegistroPago.h"
#include "documents/GuardarDocumento.h"
#include "documents/cluster/EstacionesVenta.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

using AGuardar = DocumentoEnCaja;

/// The save of an `AGuardar`.
class GuardarPrueba : public GuardarDocumento
{
public:
    using GuardarDocumento::GuardarDocumento;

    ResultadoGuardado Guardar(const AGuardar& d, const Avance& avance = {})
    {
        // The qualified name is needed: this overload hides the base one, which takes the document
        // and the answers separately.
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
        // ASSERT_TRUE returns from this helper only, so after a failed insert the test is marked
        // as failed but keeps running. The set must be digits, because toLongLong turns other text
        // into 0.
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

    // Call it after Documento, as the payment copies the box from the station already in the
    // answers. The amount applied is kept apart from the amounts handed over: 450 applied with 500
    // in cash means 50 of change.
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

    // NULL or non-numeric values convert to 0.
    double Numero(const QString& sql) { return c.ValorEscalar(sql).toDouble(); }

    // Declaration order matters: the connection reference and the session are built from bd, so it
    // must come first and be destroyed last.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
};
