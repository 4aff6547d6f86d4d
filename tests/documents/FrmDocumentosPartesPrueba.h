/*
 * Gives the tests of a document window's party a seeded database, a user with the needed rights
 * and short helpers to drive the window. SetUp fixes the global settings and inserts conditions,
 * clients and a supplier; a test then opens a window, searches for a party or loads lines, and
 * compares what the window shows with the rows in documentoaux. Window and queries meet in the
 * working set named by the model's FolioTabla, which ConLineas fixes at 4 and Lineas reads back.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/BusquedaEmpresas.h"
#include "documents/FrmDocumentos.h"
#include "documents/ModeloLineas.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

inline clsPermisosUsuario UsuarioConDerechos()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    // The loop goes over pointers so that the rights are set in usuario itself and not in copies.
    for (clsPermisosDocumentos* registro :
         {&usuario.Venta, &usuario.Factura, &usuario.Salida, &usuario.Compra, &usuario.Cobro,
          &usuario.Pago, &usuario.NotaCredito, &usuario.Cliente, &usuario.Producto})
        registro->Crear = 1;
    usuario.CambiarPrecio = 1;
    return usuario;
}

class PartesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These settings are global to the process, so every test starts by fixing them and does
        // not depend on what an earlier one left.
        modModulo::DecMoneda = 2;
        modModulo::DecCant = 2;
        modModulo::DecPorc = 2;
        modModulo::PreciosSinImpuestos = 0;
        modModulo::DescuentoConIva = 1;
        // The conditions cover the cases the tests need: CR30 and MAY have both a discount and a
        // level, while CONT has 0 for both. Each party points to its condition by code, and two
        // clients share the words ANA and LOPEZ in a different order.
        Sembrar(c,
                {u"INSERT INTO condpago (Codigo_cond, Descuento, PrecioVenta) VALUES "
                 "('CR30', 5, 3), ('CONT', 0, 0), ('MAY', 10, 2)"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, Telefono, Cp, "
                 "Ciudad, Estado, Rfc, FormaPago, NumeroCuenta, Vendedor, Ruta, CondPago, "
                 "RegIeps) VALUES "
                 "('C001', 'ANA LOPEZ', 'Norte 1', '5551', '01000', 'Leon', 'Gto', 'LOAA1', "
                 "'03 Transferencia Electronica de Fondos', '1234', 'V1', 'R1', 'CR30', 'NA'), "
                 "('C002', 'LOPEZ ANA MARIA', 'Sur 2', '5552', '02000', 'Celaya', 'Gto', "
                 "'LOAM2', '', '', 'V2', 'R2', 'MAY', ''), "
                 "('C003', 'BETO CRUZ', '', '', '', '', '', '', '', '', '', '', 'CONT', ''), "
                 "('000', 'PUBLICO EN GENERAL', '', '', '', '', '', '', '', '', '', '', '', '')"_s,
                 u"INSERT INTO proveedor (Codigo_proveedor, Nombre_proveedor, Calle_proveedor, "
                 "Telefono_proveedor, Cp_proveedor, Ciudad_proveedor, Estado_proveedor, "
                 "Rfc_proveedor, Agente_proveedor, Cond_pago_proveedor) VALUES "
                 "('P01', 'ACME SA', 'Oriente 3', '7771', 38000, 'Irapuato', 'Gto', 'ACM1', "
                 "'JUAN', 'MAY')"_s});
        // The default party is cleared before any window opens, so the party comes from the test's
        // own search.
        for (const QString& tipo :
             {u"venta"_s, u"factura"_s, u"compra"_s, u"cotizacion"_s, u"devolucion"_s})
            Registro().SaveSetting(tipo, u"ClientePredeterminado"_s, QString());
    }

    // Openers registered by a test may capture its locals by reference, so none may outlive it.
    void TearDown() override { RegistroVentanas::Limpiar(); }

    std::unique_ptr<FrmDocumentos> Abrir(const QString& tipo)
    {
        return VentanaDocumentoDePrueba{.tipo = tipo}.Abrir();
    }

    void Mostrar(FrmDocumentos& ventana)
    {
        ventana.resize(1200, 800);
        // A failed ASSERT only leaves this helper, so callers check HasFatalFailure before going
        // on.
        ASSERT_TRUE(ActivarVentana(ventana));
    }

    static void Buscar(FrmDocumentos& ventana, const QString& texto)
    {
        ventana.TxtBuscar->setFocus();
        ventana.TxtBuscar->setText(texto);
        // Setting the text is not enough; the Return key starts the search.
        QTest::keyClick(ventana.TxtBuscar, Qt::Key_Return);
    }

    static std::vector<std::string> Listados(const FrmDocumentos& ventana)
    {
        std::vector<std::string> codigos;
        for (int i = 0; i < ventana.DataBusqueda->rowCount(); ++i)
            codigos.push_back(ventana.DataBusqueda->Valor(i, 0).toStdString());
        return codigos;
    }

    /// Two lines of working set 4 of products A (P1 10, P2 20, P3 30) and B, shown.
    void ConLineas(FrmDocumentos& ventana)
    {
        // The second line uses ZZ, a code without a product row, so tests can see what happens to
        // a line that has no price list.
        Sembrar(c,
                {u"INSERT INTO producto (Codigo_producto, Nombre_producto, P1_producto, "
                 "P2_producto, P3_producto, Ieps_producto, Iva_producto) VALUES "
                 "('A', 'A', 10, 20, 30, '8', '0')"_s,
                 u"INSERT INTO documentoaux (Codigo, Cantidad, Precio, Importe, Descuento, "
                 "FolioTabla) VALUES ('A', 2, 10, 20, 1, 4), ('ZZ', 1, 7, 7, 1, 4)"_s});
        // The model must name set 4 before the grid reads it, so that later changes go to the same
        // rows.
        ventana.Modelo().FolioTabla = u"4"_s;
        ventana.DataProductos->Leer(u"4"_s);
    }

    /// The codes in the window's working set: each offered document has lines of its own.
    std::vector<std::string> Cargadas(const FrmDocumentos& ventana)
    {
        // A window with no set yet has an empty FolioTabla, which converts to 0; the second
        // condition then makes the result empty instead of returning rows stored under 0.
        return Filas(c,
                     u"SELECT Codigo FROM documentoaux WHERE FolioTabla=%1 AND FolioTabla<>0 "
                     "ORDER BY Numero"_s.arg(ventana.Modelo().FolioTabla.toLongLong()));
    }

    std::vector<std::string> Lineas()
    {
        return Filas(c,
                     u"SELECT Codigo, Precio, Importe, Descuento FROM documentoaux "
                     "WHERE FolioTabla=4 ORDER BY Codigo"_s);
    }

    // The session and the connection both depend on bd, so it stays declared first.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, UsuarioConDerechos()};
};
