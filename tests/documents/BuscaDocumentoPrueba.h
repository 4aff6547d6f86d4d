/*
 * Fixture for tests of the document search window. SetUp seeds sales, other documents, purchases
 * and a few lines, then loads the settings. Abrir passes the state and document type through the
 * modModulo globals and opens the window, after which Listados and Elegir read and drive its grid
 * by folio. Dato changes a setting and reloads the settings, so a test that wants the window to
 * open with the new value calls it before Abrir.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QTableView>

#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/GrillaLista.h"
#include "documents/FrmBuscaDocumento.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

/// Saved documents of every kind the search tells apart, on a database of the current schema.
class BuscaDocumentoPrueba : public ::testing::Test
{
protected:
    // Columns of the list with the base's column setting.
    static constexpr int colNo = 3;
    // Counted from 0 over the search's SELECT: Tabla_Documento, Control_Documento,
    // Estado_Documento, then No_Documento at 3 and Folio at 4.
    static constexpr int colFolio = 4;
    static constexpr int colFecha = 5;
    static constexpr int colNombre = 6;

    void SetUp() override
    {
        using namespace Qt::StringLiterals;
        // Sales have their own insert because they fill the observations and the total, where the
        // other tables fill the balance.
        const QString venta =
            u"INSERT INTO documentoventa (No_Documento, Control_Documento, "
            "Folio_Documento, Nombre_Documento, Fecha_Documento, NombreCliente, "
            "Estado_Documento, Observaciones_Documento, Total_Documento) VALUES "_s;
        // The placeholder takes the table name, which cannot be a bound value; documento and
        // documentocompra share this column list.
        const QString otro = u"INSERT INTO %1 (No_Documento, Control_Documento, Folio_Documento, "
                             "Nombre_Documento, Fecha_Documento, NombreCliente, Estado_Documento, "
                             "Saldo_Documento) VALUES "_s;
        // Numbers and control numbers do not repeat across the three tables (controls run from 10
        // to 25), so an order by either one is unambiguous. N1 and N2 fall on the same day, one
        // with a time and one at midnight, for date filters. O'Brien brings an apostrophe, and the
        // states cover open, invoiced, cancelled and paid documents.
        Sembrar(c,
                {venta
                     + u"(1, 10, 'N1', 'venta', '2026-03-04 10:30:00', 'Ana Pérez', '', '', 100),"
                       "(2, 11, 'N2', 'venta', '2026-03-04 00:00:00', 'Zeta Comercial', "
                       "'Facturado 5', '', 200),"
                       "(3, 12, 'N3', 'venta', '2026-03-05 08:00:00', 'O''Brien', 'Cancelado', "
                       "'', 300),"
                       "(4, 13, 'N4', 'venta', '2026-03-06 09:00:00', 'Luis Gómez', '', "
                       "'Enviado 2026-01-01', 400)"_s,
                 otro.arg(u"documento"_s)
                     + u"(21, 14, 'Q1', 'cotizacion', '2026-02-01', 'Ana Pérez', '', 0),"
                       "(22, 15, 'Q2', 'cotizacion', '2026-02-02', 'Ana Pérez', 'venta', 0),"
                       "(23, 16, 'QX', 'cotizacion', '2026-02-03', 'Ana Pérez', 'Cancelado', 0),"
                       "(24, 17, 'P1', 'pedido', '2026-02-04', 'Ana Pérez', '', 0),"
                       "(25, 18, 'R1', 'requisicion', '2026-02-05', 'Prov', '', 0),"
                       "(26, 19, 'E1', 'fechaentrega', '2026-02-06', 'Prov', '', 0),"
                       "(27, 20, 'CR1', 'credito', '2026-02-07', 'Ana Pérez', '', 80),"
                       "(28, 21, 'CR2', 'credito', '2026-02-08', 'Ana Pérez', 'Pagado', 0),"
                       "(29, 22, 'SF1', 'saldofavor', '2026-02-09', 'Prov', '', 10),"
                       "(30, 23, 'SF2', 'saldofavor', '2026-02-10', 'Prov', 'Pagado', 0)"_s,
                 otro.arg(u"documentocompra"_s)
                     + u"(41, 24, 'C1', 'compra', '2026-02-11', 'Prov', '', 0),"
                       "(42, 25, 'C2', 'compra', '2026-02-12', 'Prov', 'Cancelado', 0)"_s,
                 u"INSERT INTO documentodescripcion (Folio, Documento, Codigo, Descripcion, "
                 "Cantidad, Precio, Importe) VALUES ('N1', 'venta', 'A1', 'Tornillo', 2, 5, 10),"
                 "('N1', 'venta', 'A2', 'Tuerca', 1, 3, 3), ('N1', 'cotizacion', 'B1', 'Otro', 1, "
                 "1, 1), ('N2', 'venta', 'A3', 'Clavo', 4, 1, 4)"_s});
        CargarDatos();
    }

    /// A `dato` setting changed, and the settings read again as start-up reads them.
    void Dato(const QString& clave, const QString& valor)
    {
        using namespace Qt::StringLiterals;
        // Values bind in the order of the marks, the new value first and the setting's name
        // second. A failed update ends the method before the reload.
        ASSERT_TRUE(c.Ejecutar(u"UPDATE dato SET Valor=? WHERE Dato=?"_s, {valor, clave}));
        CargarDatos();
    }

    /// The search opened with `estado` and `tipo` as a caller leaves them.
    std::unique_ptr<FrmBuscaDocumento> Abrir(int estado, const QString& tipo)
    {
        // Set before the window is constructed, so the values are in place whenever it reads them.
        modModulo::EstadoDialogo = estado;
        modModulo::ParametroDialogo1 = tipo;
        auto ventana = std::make_unique<FrmBuscaDocumento>();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(ActivarVentana(*ventana));
        return ventana;
    }

    /// The folios the list shows, in order.
    static std::vector<std::string> Listados(FrmBuscaDocumento& f)
    {
        std::vector<std::string> folios;
        ModeloGrilla& m = f.Grilla->Modelo();
        // Looked up by name, so the reading does not depend on the column setting.
        const int col = m.Datos().IndiceColumna(QStringLiteral("Folio"));
        for (int i = 0; i < m.FilasEnVista(); ++i) {
            // Marcador turns the view row into the marker that Valor takes. The cell joins type
            // and folio, so "venta   N1" gives "N1"; a text without spaces is kept whole, since
            // lastIndexOf gives -1 and the cut starts at 0.
            const QString folio = m.Valor(m.Marcador(i), col).toString();
            folios.push_back(folio.mid(folio.lastIndexOf(u' ') + 1).toStdString());
        }
        return folios;
    }

    /// Puts the current cell on the row of `folio`, as a click would.
    static void Elegir(FrmBuscaDocumento& f, const std::string& folio)
    {
        // Listados goes in view order, so a position in this vector is also the row to select in
        // the model.
        const std::vector<std::string> folios = Listados(f);
        for (size_t i = 0; i < folios.size(); ++i)
            if (folios[i] == folio) {
                f.Grilla->Tabla()->setFocus();
                f.Grilla->Tabla()->setCurrentIndex(f.Grilla->Modelo().index(int(i), colFolio));
                return;
            }
        // Marks the test as failed but lets it go on, with the current cell unchanged.
        ADD_FAILURE() << folio << " is not in the list";
    }

    // The order of these members matters: the connection reference and the session are made from
    // the database, and the session is destroyed before it.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
};
