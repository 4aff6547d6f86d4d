/*
 * Runs print jobs on a recording canvas and compares the job's state, the current printer and the
 * canvas with tables of expected values. A test first fills what the job reads: the toolbars, the
 * list of installed printers, the `impresion` rows and the `dato` values. It then calls
 * SeleccionarImpresora, which takes the form, copies and printer from the toolbars, and
 * PrepararImpresora, which applies the rows of that form. The toolbars and the printer list are
 * global to the program, so the fixture sets them before a test and clears them after it.
 */
#include <memory>

#include <gtest/gtest.h>

#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "platform/LienzoGrabado.h"
#include "printing/clsImprimirDocumento.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

class ImprimirDocumentoTest : public ::testing::Test
{
protected:
    // Starts from an empty `impresion`, so a test sees just the rows it adds, and from "Caja" as
    // current printer. The finance toolbars stay uninstalled until a test asks for them.
    void SetUp() override
    {
        ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(u"DELETE FROM impresion"_s));
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, &principal);
        Impresoras::Poner({u"Caja"_s, {u"Caja"_s, u"Oficina"_s}});
        // Loads the values of this test's database; without it a job could still see those loaded
        // by an earlier test.
        CargarDatos();
    }

    void TearDown() override
    {
        // Both toolbars are members of the fixture, so their addresses must leave the global
        // registry before the fixture is destroyed.
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, nullptr);
        BarrasImpresion::Instalar(BarrasImpresion::VentanaFinanzas, nullptr);
        Impresoras::Poner({});
    }

    // A job whose canvas is a recording one; `abiertaEn` is the printer it opened on.
    std::unique_ptr<clsImprimirDocumento> Trabajo()
    {
        // The factory captures the fixture, so a job must not outlive its test. It runs when the
        // job opens its canvas and notes the printer's name at that moment.
        return std::make_unique<clsImprimirDocumento>(
            [this](const QString& impresora) -> std::unique_ptr<LienzoImpresion> {
                abiertaEn = impresora;
                auto nuevo = std::make_unique<LienzoGrabado>();
                // Taken before ownership passes to the job. The pointer is good while that job
                // keeps its canvas; the next canvas replaces it.
                lienzo = nuevo.get();
                return nuevo;
            });
    }

    // Adds one 'Configurar' row for the form 'venta'. What the four numbers mean depends on
    // `campo`: a sheet size uses ancho and alto, a position uses columna and fila, an orientation
    // just columna.
    void Ajuste(int forma, const QString& campo, double columna, double fila = 0, double ancho = 0,
                double alto = 0, int activado = 1)
    {
        // A fatal assertion inside a helper leaves the helper, not the test: a failed insert is
        // reported and the caller goes on.
        ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(
            u"INSERT INTO impresion (Formulario, Forma, Sector, Activado, Campo, Columna, Fila, "
            "Ancho, Alto) VALUES ('venta', ?, 'Configurar', ?, ?, ?, ?, ?, ?)"_s,
            {forma, activado, campo, columna, fila, ancho, alto}));
    }

    // An invalid QVariant deletes the key, which lets a case tell a missing setting from one
    // stored as "0".
    void Dato(const QString& clave, const QVariant& valor)
    {
        if (valor.isValid())
            ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(
                u"REPLACE INTO dato (Dato, Valor) VALUES (?, ?)"_s, {clave, valor}));
        else
            ASSERT_TRUE(
                bd.ConexionPrueba().Ejecutar(u"DELETE FROM dato WHERE Dato = ?"_s, {clave}));
        // Needed after either branch, since the jobs work with the loaded values and not with the
        // table just changed.
        CargarDatos();
    }

    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd};
    BarrasDePrueba principal;
    BarrasDePrueba finanzas;
    LienzoGrabado* lienzo = nullptr;
    QString abiertaEn;
};

// Each case gives one set of toolbars the values to read and the other set decoy values, so a job
// that reads the wrong window fails on form, copies and printer.
TEST_F(ImprimirDocumentoTest, LaFormaLasCopiasYLaImpresoraSalenDeLasBarras)
{
    const struct
    {
        const char* ventana;
        bool conFinanzas;
        // Styles 1 and 2 give the forms "1" and "2"; the other values tried, 0 and 3, both give
        // "3".
        int estilo; // on the toolbars the job should read
        const char* copias;
        const char* impresora;
        QStringList instaladas;
        const char* forma;
        // Text that is not a number ("Cop.") and a number too large ("300") both read as 0 copies.
        int copiasLeidas;
        const char* actual; // the current printer after the job
        // Index in `instaladas`. "epson" against EPSON, epson, epson gives 1: the comparison
        // respects case, which rules out 0, and the first of two equal names wins over 2. A
        // caption that matches nothing leaves "Caja" at 0.
        int posicion;
    } casos[] = {
        {"Principal", false, 1, "2", "Caja", {u"Caja"_s}, "1", 2, "Caja", 0},
        {"Principal", false, 2, "2", "Caja", {u"Caja"_s}, "2", 2, "Caja", 0},
        {"Principal", false, 0, "2", "Caja", {u"Caja"_s}, "3", 2, "Caja", 0},
        {"Principal", false, 3, "2", "Caja", {u"Caja"_s}, "3", 2, "Caja", 0},
        // Any other word reads the finance window's; without one, the main window's.
        {"principal", true, 2, "2", "Caja", {u"Caja"_s}, "2", 2, "Caja", 0},
        {"Finanzas", true, 1, "2", "Caja", {u"Caja"_s}, "1", 2, "Caja", 0},
        {"Finanzas", false, 2, "2", "Caja", {u"Caja"_s}, "2", 2, "Caja", 0},
        {"Principal", false, 1, "Cop.", "Caja", {u"Caja"_s}, "1", 0, "Caja", 0},
        {"Principal", false, 1, "3", "Caja", {u"Caja"_s}, "1", 3, "Caja", 0},
        {"Principal", false, 1, "300", "Caja", {u"Caja"_s}, "1", 0, "Caja", 0},
        {"Principal",
         false,
         1,
         "1",
         "epson",
         {u"EPSON"_s, u"epson"_s, u"epson"_s},
         "1",
         1,
         "epson",
         1},
        {"Principal", false, 1, "1", "Epson2", {u"Caja"_s, u"epson"_s}, "1", 1, "Caja", 0},
        {"Principal", false, 1, "1", "", {u"Caja"_s, u"epson"_s}, "1", 1, "Caja", 0},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.ventana) + " " + std::to_string(caso.estilo) + " "
                     + caso.copias + " " + caso.impresora);
        // The choice of one case would otherwise leak into the next: "epson" is still installed
        // when "Epson2" is tried, and that case expects "Caja".
        Impresoras::Poner({u"Caja"_s, caso.instaladas});
        BarrasDePrueba otra; // what the job must not read
        // Picks a style that differs from the case's own: 1 becomes 2, and 0, 2 or 3 become 1. The
        // decoy's form therefore never equals the expected one.
        otra.estilo = caso.estilo == 1 ? 2 : 1;
        otra.copias = u"9"_s;
        otra.impresora = u"Otra"_s;
        // Chosen by whether finance toolbars exist and not by the window's name, because
        // "Finanzas" without them must read the main window's.
        BarrasDePrueba& leida = caso.conFinanzas ? finanzas : principal;
        BarrasDePrueba& ignorada = caso.conFinanzas ? principal : finanzas;
        leida.estilo = caso.estilo;
        leida.copias = QString::fromUtf8(caso.copias);
        leida.impresora = QString::fromUtf8(caso.impresora);
        // Copies the decoy's values into the fixture's object, whose address does not change, so a
        // pointer already installed sees them.
        ignorada = otra;
        // Passing null also removes the finance toolbars that an earlier case installed.
        BarrasImpresion::Instalar(BarrasImpresion::VentanaFinanzas,
                                  caso.conFinanzas ? &finanzas : nullptr);

        auto trabajo = Trabajo();
        trabajo->SeleccionarImpresora(u"venta"_s, QString::fromUtf8(caso.ventana));
        EXPECT_EQ(trabajo->Estado().forma, QString::fromUtf8(caso.forma));
        EXPECT_EQ(trabajo->Estado().copias, caso.copiasLeidas);
        // The state keeps the caption as picked, even when no printer has that name: "Epson2"
        // stays here while the current printer remains "Caja".
        EXPECT_EQ(trabajo->Estado().impresora, QString::fromUtf8(caso.impresora));
        trabajo->PrepararImpresora(u"venta"_s);
        // Ends the job before the global printer is checked, which proves that the choice outlasts
        // it. `lienzo` must not be used from here on; `abiertaEn` is a copy and still holds.
        trabajo.reset();
        // The printer stays current for the whole program, and the canvas opened on it.
        EXPECT_EQ(Impresoras::Actual(), QString::fromUtf8(caso.actual));
        EXPECT_EQ(Impresoras::PosicionActual(), caso.posicion);
        EXPECT_EQ(abiertaEn, QString::fromUtf8(caso.actual));
    }
}

TEST_F(ImprimirDocumentoTest, LaImpresoraElegidaQuedaParaLosTrabajosSiguientes)
{
    principal.impresora = u"Oficina"_s;
    // This temporary job dies at the end of the statement without being prepared, so selecting is
    // enough to change the current printer. SetUp left "Caja", hence "Oficina" can come from
    // nowhere else.
    Trabajo()->SeleccionarImpresora(u"venta"_s, u"Principal"_s);
    // A later job whose caption names no installed printer prints where the last one did.
    principal.impresora = u"Epson2"_s;
    auto siguiente = Trabajo();
    siguiente->SeleccionarImpresora(u"venta"_s, u"Principal"_s);
    siguiente->PrepararImpresora(u"venta"_s);
    EXPECT_EQ(abiertaEn, u"Oficina"_s);
    EXPECT_EQ(Impresoras::Actual(), u"Oficina"_s);
}

// Shows how the 'Configurar' rows act on the paper, the copies, the orientation and the job's own
// settings. Rows take effect in the order they were inserted: a second PosicionCuerpo replaces the
// first, and ModoTexto 1 ends the reading, so the sheet set before it stays and the position after
// it is ignored.
TEST_F(ImprimirDocumentoTest, LosAjustesDelFormatoPreparanLaImpresora)
{
    struct Fila
    {
        const char* campo;
        double columna, fila, ancho, alto;
        // Cases may set it to 0 to show that a deactivated 'Configurar' row is applied all the
        // same.
        int activado = 1;
    };
    const struct
    {
        const char* nombre;
        int estilo;
        const char* copias;
        QList<Fila> filas;
        // Sheet sizes are stored in centimetres and a twip is 1/1440 inch: 8 / 2.54 * 1440 =
        // 4535.4, rounded to 4535. A width of 0 cancels the whole sheet size, height included.
        int ancho; // paper width in twips expected (A4 untouched: 11906)
        // Form 2 also takes the height, 20 / 2.54 * 1440 = 11338.6, rounded to 11339. Form 1
        // ignores the stored 20 and keeps 16838. Landscape swaps the two sides of the A4 sheet.
        int alto;  // paper height (A4 untouched: 16838)
        // The toolbar's count reaches the canvas just when a Copias row exists: "4" without the
        // row leaves 1, and "0" with it leaves 1 as well.
        int copiasLienzo;
        int orientacion;
        // A width of 300 is refused and does not erase the 40 accepted before it.
        int descripcion;
        float cuerpoX, cuerpoY;
        bool texto;
        // In call order. An empty list shows that the canvas was left alone, which the final sizes
        // by themselves could not prove.
        QStringList operaciones; // what the job did to the canvas after the font
    } casos[] = {
        {"hoja en ticket",
         1,
         "2",
         {{"TamañoHoja", 0, 0, 8, 20}},
         4535,
         16838,
         1,
         1,
         0,
         0,
         0,
         false,
         {u"PonerAnchoPapel"_s}},
        {"hoja en nota A",
         2,
         "2",
         {{"TamañoHoja", 0, 0, 8, 20}},
         4535,
         11339,
         1,
         1,
         0,
         0,
         0,
         false,
         {u"PonerAnchoPapel"_s, u"PonerAltoPapel"_s}},
        {"hoja sin ancho",
         2,
         "2",
         {{"TamañoHoja", 0, 0, 0, 20}},
         11906,
         16838,
         1,
         1,
         0,
         0,
         0,
         false,
         {}},
        {"sin fila de copias",
         1,
         "4",
         {{"Orientacion", 1, 0, 0, 0}},
         11906,
         16838,
         1,
         1,
         0,
         0,
         0,
         false,
         {u"PonerOrientacion"_s}},
        {"con fila de copias",
         1,
         "4",
         {{"Copias", 0, 0, 0, 0}},
         11906,
         16838,
         4,
         1,
         0,
         0,
         0,
         false,
         {u"PonerCopias"_s}},
        {"cero copias", 1, "0", {{"Copias", 0, 0, 0, 0}}, 11906, 16838, 1, 1, 0, 0, 0, false, {}},
        {"apaisada",
         1,
         "1",
         {{"Orientacion", 2, 0, 0, 0}},
         16838,
         11906,
         1,
         2,
         0,
         0,
         0,
         false,
         {u"PonerOrientacion"_s}},
        {"orientacion rechazada",
         1,
         "1",
         {{"Orientacion", 7, 0, 0, 0}},
         11906,
         16838,
         1,
         1,
         0,
         0,
         0,
         false,
         {}},
        {"descripcion",
         1,
         "1",
         {{"AjustarDescripcion", 40, 0, 0, 0}},
         11906,
         16838,
         1,
         1,
         40,
         0,
         0,
         false,
         {}},
        {"descripcion fuera",
         1,
         "1",
         {{"AjustarDescripcion", 40, 0, 0, 0}, {"AjustarDescripcion", 300, 0, 0, 0}},
         11906,
         16838,
         1,
         1,
         40,
         0,
         0,
         false,
         {}},
        {"dos posiciones del cuerpo",
         1,
         "1",
         {{"PosicionCuerpo", 1, 2, 0, 0}, {"PosicionCuerpo", 3, 4, 0, 0}},
         11906,
         16838,
         1,
         1,
         0,
         3,
         4,
         false,
         {}},
        {"modo texto tras la hoja",
         1,
         "1",
         {{"TamañoHoja", 0, 0, 8, 20}, {"ModoTexto", 1, 0, 0, 0}, {"PosicionCuerpo", 5, 5, 0, 0}},
         4535,
         16838,
         1,
         1,
         0,
         0,
         0,
         true,
         {u"PonerAnchoPapel"_s}},
        {"modo texto 0",
         1,
         "1",
         {{"ModoTexto", 0, 0, 0, 0}, {"PosicionCuerpo", 5, 6, 0, 0}},
         11906,
         16838,
         1,
         1,
         0,
         5,
         6,
         false,
         {}},
        {"ajuste desactivado",
         1,
         "1",
         {{"PosicionCuerpo", 2, 3, 0, 0, 0}},
         11906,
         16838,
         1,
         1,
         0,
         2,
         3,
         false,
         {}},
        {"nombre en minusculas",
         1,
         "1",
         {{"posicioncuerpo", 2, 3, 0, 0}},
         11906,
         16838,
         1,
         1,
         0,
         0,
         0,
         false,
         {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Rows would otherwise pile up, and a leftover ModoTexto would cut short the cases that
        // follow.
        ASSERT_TRUE(bd.ConexionPrueba().Ejecutar(u"DELETE FROM impresion"_s));
        for (const Fila& fila : caso.filas)
            Ajuste(caso.estilo, QString::fromUtf8(fila.campo), fila.columna, fila.fila, fila.ancho,
                   fila.alto, fila.activado);
        principal.estilo = caso.estilo;
        principal.copias = QString::fromUtf8(caso.copias);
        auto trabajo = Trabajo();
        trabajo->SeleccionarImpresora(u"venta"_s, u"Principal"_s);
        // The name is in capitals while the rows say 'venta': the form's name matches in either
        // case, unlike `campo`, where "posicioncuerpo" is ignored.
        const auto preparacion = trabajo->PrepararImpresora(u"VENTA"_s);
        // Fatal because the checks below read through `lienzo`, which would still point to the
        // previous case's canvas if this job had opened none.
        ASSERT_EQ(trabajo->Lienzo(), lienzo);
        EXPECT_EQ(preparacion == clsImprimirDocumento::Preparacion::Texto, caso.texto);
        EXPECT_EQ(lienzo->AnchoPapel(), caso.ancho);
        EXPECT_EQ(lienzo->AltoPapel(), caso.alto);
        EXPECT_EQ(lienzo->Copias(), caso.copiasLienzo);
        EXPECT_EQ(lienzo->Orientacion(), caso.orientacion);
        EXPECT_EQ(trabajo->Ajustes().anchoDescripcion, caso.descripcion);
        EXPECT_EQ(trabajo->Ajustes().cuerpo.x, caso.cuerpoX);
        EXPECT_EQ(trabajo->Ajustes().cuerpo.y, caso.cuerpoY);
        QStringList operaciones = lienzo->Operaciones();
        // The font is set whatever the rows say, so it is taken out of the comparison; the next
        // test checks it.
        operaciones.removeAll(u"PonerFuente"_s);
        EXPECT_EQ(operaciones, caso.operaciones);
    }
}

// Covers the settings that stay in the job for later use, plus the font and default size that come
// from `dato` and not from the format.
TEST_F(ImprimirDocumentoTest, LosDemasAjustesYLaFuente)
{
    Ajuste(3, u"EspacioProductos"_s, 0.45);
    Ajuste(3, u"PosicionEncabezado"_s, 1.5, 2.5);
    Ajuste(3, u"PosicionPie"_s, 0.5, 20);
    Ajuste(3, u"NoArticulos"_s, 12);
    // Belongs to another form: if the form were not filtered, the spacing would come out as 9 and
    // not 0.45.
    Ajuste(2, u"EspacioProductos"_s, 9);
    principal.estilo = 3;
    const struct
    {
        QVariant fuente;
        QVariant tamano;
        const char* fuenteLienzo;
        // A missing size, "0" and the too large "300" all end as 0, which means that no default is
        // set.
        int predeterminado;
        // Size for a row that has none of its own: the default when there is one (12), else 10.
        double deFilaSinTamano;
    } casos[] = {
        {u"Verdana"_s, u"12"_s, "Verdana", 12, 12},
        {QVariant(), u"0"_s, "Arial", 0, 10},
        {u"Courier"_s, QVariant(), "Courier", 0, 10},
        {u"Courier"_s, u"300"_s, "Courier", 0, 10},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.fuente.toString().toStdString() + " "
                     + caso.tamano.toString().toStdString());
        Dato(u"Fuente"_s, caso.fuente);
        Dato(u"Tamaño"_s, caso.tamano);
        auto trabajo = Trabajo();
        trabajo->SeleccionarImpresora(u"venta"_s, u"Principal"_s);
        trabajo->PrepararImpresora(u"venta"_s);
        EXPECT_EQ(lienzo->Fuente(), QString::fromUtf8(caso.fuenteLienzo));
        // Refers to data inside the job, so it is valid until `trabajo` goes at the end of this
        // turn.
        const AjustesFormato& ajustes = trabajo->Ajustes();
        EXPECT_EQ(ajustes.tamanoPredeterminado, caso.predeterminado);
        EXPECT_EQ(ajustes.TamanoDeFila(0), caso.deFilaSinTamano);
        // Negative sizes count as not set, just like 0; a positive one such as 8.5 is used as it
        // is.
        EXPECT_EQ(ajustes.TamanoDeFila(-1), caso.deFilaSinTamano);
        EXPECT_EQ(ajustes.TamanoDeFila(8.5), 8.5);
        // 0.45 has no exact binary form, and the value passes from a double column to a float, so
        // an exact comparison would be too strict.
        EXPECT_FLOAT_EQ(ajustes.espacioProductos, 0.45f);
        EXPECT_FLOAT_EQ(ajustes.encabezado.x, 1.5f);
        EXPECT_FLOAT_EQ(ajustes.encabezado.y, 2.5f);
        EXPECT_FLOAT_EQ(ajustes.pie.x, 0.5f);
        EXPECT_FLOAT_EQ(ajustes.pie.y, 20.f);
    }
}

} // namespace
