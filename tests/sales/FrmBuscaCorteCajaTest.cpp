// The browser of past closings driven with keys, scripted messages and a recording canvas.
#include "sales/CorteCajaPrueba.h"

#include <memory>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "core/CarpetaPrograma.h"
#include "core/Registro.h"
#include "core/numeros/FormatoNumero.h"
#include "core/principal/Impresoras.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "platform/LienzoGrabado.h"
#include "sales/FrmBuscaCorteCaja.h"
#include "sales/RegistroVentas.h"
#include "support/ActivarVentana.h"
#include "support/BarrasDePrueba.h"
#include "support/DialogosGuionados.h"

namespace {

// These texts are compared whole with what the window shows, including the line break inside the
// permission message.
const QString sinCorte = u"No se ha seleccionado un corte de caja para imprimir."_s;
const QString pregunta = u"¿Deseas Reimprimir este corte de caja?"_s;
const QString sinPermiso = u"Este usuario no tiene permiso para realizar esta acción.\r\n"
                           "Debe tener activo el permiso: ''CorteCajaReimprimir''"_s;

class FrmBuscaCorteCajaTest : public CorteCajaTest
{
protected:
    // The reprint permission travels through the constructor to the base class, so a derived
    // fixture can change it before SetUp runs.
    explicit FrmBuscaCorteCajaTest(quint8 reimprimir = 1)
        : CorteCajaTest(reimprimir)
    { }

    void SetUp() override
    {
        CorteCajaTest::SetUp();
        ImpresorasSistema sistema;
        // With "Oficina" current, picking "Cortes" is a visible change. The window's printer menu
        // follows this order: action 0 is "Oficina" and action 1 is "Cortes".
        sistema.instaladas = {u"Oficina"_s, u"Cortes"_s};
        sistema.predeterminada = u"Oficina"_s;
        Impresoras::Poner(sistema);
        // The main window shows other choices: the browser must not read them.
        principal.estilo = 3;
        principal.copias = u"5"_s;
        principal.impresora = u"Oficina"_s;
        // A pointer to a member of this fixture is installed, so TearDown has to replace it with
        // null before the fixture is destroyed.
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, &principal);
        // Code that opens the user window comes back at once with EstadoDialogo at 0, and no test
        // waits on a real dialog.
        RegistroVentanas::Registrar(u"FrmUsuario"_s, [] { modModulo::EstadoDialogo = 0; });
    }

    void TearDown() override
    {
        BarrasImpresion::Instalar(BarrasImpresion::VentanaPrincipal, nullptr);
        RegistroVentanas::Limpiar();
        Impresoras::Poner({});
    }

    // Finished closings 1..n (TotalEnCaja = Id, 'ana' on 120 and 130), then one open and one
    // being closed above them.
    void Cortes(int n)
    {
        QStringList valores;
        // The first arg fills both places of %1, the Id and the total, so a sum of totals can be
        // checked as a sum of Ids.
        for (int id = 1; id <= n; ++id)
            valores << u"(%1, 1, '%2', %1, '2026-12-01 10:00:00')"_s.arg(id).arg(
                id == 120 || id == 130 ? u"ana"_s : u"luis"_s);
        // CorteRealizado is 0 for the open closing and 2 for the one being closed. They have the
        // highest Ids, 151 and 152 after Cortes(150), and totals of 1000, so letting either in
        // would change the top of the list and the sum.
        valores << u"(%1, 0, 'luis', 1000, NULL)"_s.arg(n + 1)
                << u"(%1, 2, 'luis', 1000, NULL)"_s.arg(n + 2);
        Sembrar(c,
                {u"INSERT INTO cortecaja (Id, CorteRealizado, UsuarioCorte, TotalEnCaja, "
                 "FechaCorte) VALUES "_s
                 + valores.join(u", "_s)});
    }

    // Replaces the row limit and reloads the program's data so that it takes effect. A null string
    // leaves no row at all, which is how the missing setting is tested; an empty string would
    // still insert one.
    void Filas(const QString& valor)
    {
        Sembrar(c, {u"DELETE FROM dato WHERE Dato = 'FilasCorteCaja'"_s});
        if (!valor.isNull())
            Sembrar(
                c,
                {u"INSERT INTO dato (Dato, Valor) VALUES ('FilasCorteCaja', '%1')"_s.arg(valor)});
        CargarDatos();
    }

    // Reads column 0 from the top down, so comparisons check the order as well as the contents.
    static QStringList Ids(FrmBuscaCorteCaja& f)
    {
        QStringList ids;
        const ModeloGrilla& m = f.Grilla->Modelo();
        for (int fila = 0; fila < m.rowCount(); ++fila)
            ids << m.index(fila, 0).data().toString();
        return ids;
    }

    // Panels are numbered from 1 here and from 0 in the array: Panel(f, 5) reads f.Panel[4].
    static QString Panel(FrmBuscaCorteCaja& f, int i) { return f.Panel[i - 1]->text(); }

    // The focus is put on the list first because the window treats keys by where the focus is:
    // Escape, for one, closes it from the list but not from another control.
    static void Tecla(FrmBuscaCorteCaja& f, Qt::Key tecla, Qt::KeyboardModifiers mods = {})
    {
        f.Grilla->Tabla()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.Grilla->Tabla(), tecla, mods);
    }

    std::vector<QString> Textos(const DialogosGuionados& guion) const
    {
        std::vector<QString> textos;
        for (const auto& visto : guion.Vistos())
            textos.push_back(visto.texto);
        return textos;
    }

    BarrasDePrueba principal;
};

// The same fixture with the reprint permission at 0.
class FrmBuscaCorteCajaSinPermisoTest : public FrmBuscaCorteCajaTest
{
protected:
    FrmBuscaCorteCajaSinPermisoTest()
        : FrmBuscaCorteCajaTest(0)
    { }
};

} // namespace

// Of 150 finished closings, a limit of 100 keeps Ids 150 down to 51. Their totals average 100.5,
// hence 10,050.
TEST_F(FrmBuscaCorteCajaTest, ListaLosUltimosCortesTerminadosConSuCuentaYSuma)
{
    Cortes(150);
    Filas(u"100"_s);
    DialogosGuionados guion;
    FrmBuscaCorteCaja f;
    EXPECT_EQ(f.windowTitle(), u"Consultar Corte de Caja"_s);
    const QStringList ids = Ids(f);
    // Stops the test on a wrong count, since first() and last() below need a list that is not
    // empty.
    ASSERT_EQ(ids.size(), 100);
    EXPECT_EQ(ids.first(), u"150"_s);
    EXPECT_EQ(ids.last(), u"51"_s);
    // Confirms that column 4 is CorteRealizado before the loop reads its values.
    EXPECT_EQ(f.Grilla->Modelo().headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(),
              u"CorteRealizado"_s);
    for (int fila = 0; fila < 100; ++fila)
        ASSERT_EQ(f.Grilla->Modelo().index(fila, 4).data().toString(), u"1"_s) << fila;
    EXPECT_EQ(Panel(f, 1), QString());
    EXPECT_EQ(Panel(f, 2), u"Documentos:"_s);
    EXPECT_EQ(Panel(f, 3), u"100"_s);
    EXPECT_EQ(Panel(f, 4), u"Total:"_s);
    // 51 + ... + 150, in es_MX whatever the machine's locale.
    EXPECT_EQ(Panel(f, 5), u"$10,050.00"_s);
    EXPECT_EQ(f.Panel[4]->toolTip(), u"Totales"_s);

    // Missing, not a number or above 32767: nothing is listed.
    const QString casos[] = {u"abc"_s, u"40000"_s, QString()};
    // The same window stays open while the limit changes under it, so each F5 must read the new
    // value and also bring the count and the sum back to zero.
    for (const QString& caso : casos) {
        SCOPED_TRACE(caso.toStdString());
        Filas(caso);
        Tecla(f, Qt::Key_F5);
        EXPECT_EQ(Ids(f).size(), 0);
        EXPECT_EQ(Panel(f, 3), u"0"_s);
        EXPECT_EQ(Panel(f, 5), u"$0.00"_s);
    }
    // Delete reloads as F5 does.
    Filas(u"3"_s);
    // The list was empty before this key, so three rows prove that Delete fetched them again under
    // the new limit.
    Tecla(f, Qt::Key_Delete);
    EXPECT_EQ(Ids(f), (QStringList{u"150"_s, u"149"_s, u"148"_s}));
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(FrmBuscaCorteCajaTest, ElFiltroNarraLosPanelesYF5ListaTodoDeNuevo)
{
    Cortes(150);
    Filas(u"100"_s);
    // One answer is enough: the only message expected is the notice that no closing is selected.
    DialogosGuionados guion{Respuesta::Aceptar};
    FrmBuscaCorteCaja f;
    ASSERT_TRUE(ActivarVentana(f));
    QLineEdit* usuario = f.Grilla->CeldaFiltro(2);
    ASSERT_NE(usuario, nullptr);
    usuario->setFocus(Qt::OtherFocusReason);
    // "an" is found in "ana" and not in "luis", leaving closings 130 and 120, whose totals add up
    // to 250. The list is filtered without Enter.
    QTest::keyClicks(usuario, u"an"_s);
    EXPECT_EQ(Ids(f), (QStringList{u"130"_s, u"120"_s}));
    EXPECT_EQ(Panel(f, 3), u"2"_s);
    EXPECT_EQ(Panel(f, 5), u"$250.00"_s);
    // Kept for comparison after F5. The panel shows the condition without the SQL word HAVING.
    const QString condicion = Panel(f, 1);
    EXPECT_TRUE(condicion.contains(u"UsuarioCorte"_s)) << condicion.toStdString();
    EXPECT_FALSE(condicion.contains(u"HAVING"_s));

    // The reload never applies the filter, while panel 1 keeps showing it.
    Tecla(f, Qt::Key_F5);
    EXPECT_EQ(Ids(f).size(), 100);
    EXPECT_EQ(Panel(f, 3), u"100"_s);
    EXPECT_EQ(Panel(f, 5), u"$10,050.00"_s);
    EXPECT_EQ(Panel(f, 1), condicion);

    // A filter that leaves nothing: the reprint has no closing to print.
    usuario->setFocus(Qt::OtherFocusReason);
    // Neither user name holds an x, so the list ends up empty.
    QTest::keyClicks(usuario, u"x"_s);
    EXPECT_EQ(Ids(f).size(), 0);
    // With no row there is nothing to confirm, so the notice takes the place of the reprint
    // question.
    Tecla(f, Qt::Key_P);
    EXPECT_EQ(Textos(guion), std::vector<QString>{sinCorte});
    EXPECT_EQ(guion.Vistos().at(0).titulo, u"Aviso"_s);
    EXPECT_EQ(guion.Vistos().at(0).icono, Icono::Informacion);
}

TEST_F(FrmBuscaCorteCajaTest, ReimprimeElCorteActualConLasBarrasPropias)
{
    Cortes(150);
    Filas(u"100"_s);
    // Leaves "Caja" with two formats that can be told apart: format 1 is in text mode and prints
    // the Id alone, while format 2 is drawn and adds the total.
    Sembrar(c,
            {u"DELETE FROM impresion"_s,
             u"INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, "
             "Alineacion, Columna, Fila) VALUES "
             "('Caja', 1, 'Configurar', '', 1, 'ModoTexto', '', 1, 0), "
             "('Caja', 1, 'Encabezado', 'Campo', 1, 'Id', '', 1, 1), "
             "('Caja', 2, 'Configurar', '', 1, 'Copias', '', 0, 0), "
             "('Caja', 2, 'Encabezado', 'Campo', 1, 'Id', '', 1, 1), "
             "('Caja', 2, 'Encabezado', 'CampoM', 1, 'TotalEnCaja', 'Derecha', 5, 1)"_s});
    // Declared before the window because the canvas writes into it when destroyed.
    QList<LienzoGrabado::Llamada> llamadas;
    QStringList abiertas;
    // Three No for the three P keys, then Yes for the menu.
    DialogosGuionados guion{Respuesta::No, Respuesta::No, Respuesta::No, Respuesta::Si};
    FrmBuscaCorteCaja f;
    f.AbrirLienzo = [&](const QString& impresora) -> std::unique_ptr<LienzoImpresion> {
        // The window owns the canvas and destroys it after printing, so the recorded calls are
        // copied out in the destructor, the last moment they exist.
        struct Guardado : LienzoGrabado
        {
            QList<Llamada>* destino = nullptr;
            ~Guardado() override { *destino = Llamadas(); }
        };
        abiertas << impresora;
        auto lienzo = std::make_unique<Guardado>();
        lienzo->destino = &llamadas;
        return lienzo;
    };
    ASSERT_TRUE(ActivarVentana(f));
    // Positions count from 0: style button 1 is format 2, copies action 2 is 3 copies and printer
    // action 1 is "Cortes".
    f.BotonEstilo[1]->trigger();
    f.BotonCopias->menu()->actions().at(2)->trigger();
    f.BotonImpresora->menu()->actions().at(1)->trigger();
    EXPECT_EQ(f.BotonCopias->text(), u"3"_s);
    EXPECT_EQ(f.BotonImpresora->text(), u"Cortes"_s);
    EXPECT_EQ(Impresoras::Actual(), u"Cortes"_s);
    // Picking the printer also made it the program's current one. Setting that back to "Oficina"
    // shows below that the reprint goes by the window's own choice.
    Impresoras::HacerActual(u"Oficina"_s);

    // P with Ctrl, with Shift and alone: each asks, No (the default) prints nothing.
    f.Grilla->Tabla()->setCurrentIndex(f.Grilla->Modelo().index(3, 1));
    Tecla(f, Qt::Key_P, Qt::ControlModifier);
    Tecla(f, Qt::Key_P, Qt::ShiftModifier);
    Tecla(f, Qt::Key_P);
    // The canvas is opened after the question is answered, so a No leaves no trace on a printer.
    EXPECT_TRUE(abiertas.isEmpty());
    ASSERT_EQ(guion.Vistos().size(), 3u);
    for (const auto& visto : guion.Vistos()) {
        EXPECT_EQ(visto.texto, pregunta);
        EXPECT_EQ(visto.titulo, u"Aviso"_s);
        EXPECT_EQ(visto.icono, Icono::Pregunta);
        EXPECT_EQ(visto.botones, Botones::SiNo);
        EXPECT_EQ(visto.porDefecto, Respuesta::No);
    }

    // Yes: the fourth row's closing, format 2 of "Caja", 3 copies, on "Cortes".
    f.MnuReimprimir->trigger();
    EXPECT_EQ(f.IdCorteSeleccionado, 147);
    EXPECT_EQ(f.ImpresionDefault, 2);
    EXPECT_EQ(f.ImpresoraDefault, u"Cortes"_s);
    EXPECT_EQ(abiertas, QStringList{u"Cortes"_s});
    QStringList textos;
    QList<double> copias;
    // Other drawing calls are passed over; the printed texts and the number of copies are what is
    // checked.
    for (const auto& llamada : llamadas) {
        if (llamada.operacion == u"Texto"_s)
            textos << llamada.texto;
        if (llamada.operacion == u"PonerCopias"_s)
            copias << llamada.valores.value(0);
    }
    EXPECT_EQ(textos, (QStringList{u"147"_s, u"147.00"_s}));
    // A list with a single 3 means that the copies are asked of the canvas once, not printed in
    // three rounds.
    EXPECT_EQ(copias, QList<double>{3});
    // The main window's toolbars were not touched.
    EXPECT_EQ(principal.impresora, u"Oficina"_s);
    EXPECT_EQ(principal.estilo, 3);

    // A text format goes to imprime.txt when the printer name takes no raw text.
    const QString imprime = RutaPrograma(u"imprime.txt"_s);
    // Removed first so that a file left by an earlier run cannot pass for this one.
    QFile::remove(imprime);
    f.BotonEstilo[0]->trigger();
    f.PonerImpresora(QString());
    // The four answers of the first script are used up, so the next question needs its own.
    DialogosGuionados otro{Respuesta::Si};
    f.MnuReimprimir->trigger();
    QFile archivo(imprime);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // Row 3 is still current, hence 147 again. The file is opened without text mode, so the
    // carriage return is compared as well.
    EXPECT_EQ(archivo.readAll(), "147\r\n");
}

TEST_F(FrmBuscaCorteCajaSinPermisoTest, SinPermisoSoloElAvisoDelPermiso)
{
    Cortes(3);
    Filas(u"100"_s);
    QStringList abiertas;
    // The Yes is there to go unused: if the question did appear, it would be accepted and a
    // printer would show up in abiertas.
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Si};
    FrmBuscaCorteCaja f;
    f.AbrirLienzo = [&](const QString& impresora) -> std::unique_ptr<LienzoImpresion> {
        abiertas << impresora;
        return std::make_unique<LienzoGrabado>();
    };
    ASSERT_TRUE(ActivarVentana(f));
    Tecla(f, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(Textos(guion), std::vector<QString>{sinPermiso});
    EXPECT_TRUE(abiertas.isEmpty());
}

TEST_F(FrmBuscaCorteCajaTest, LasBarrasYLosAnchosSeRecuerdan)
{
    Cortes(5);
    Filas(u"100"_s);
    DialogosGuionados guion;
    const int columna = 7; // Observaciones
    {
        // First opening: Ticket, one copy, the current printer.
        FrmBuscaCorteCaja f;
        EXPECT_EQ(f.Estilo(), 1);
        EXPECT_TRUE(f.BotonEstilo[0]->isChecked());
        EXPECT_EQ(f.BotonCopias->text(), u"1"_s);
        EXPECT_EQ(f.BotonImpresora->text(), u"Oficina"_s);
        EXPECT_EQ(f.ImpresoraDefault, u"Oficina"_s);
        QStringList menu;
        for (QAction* accion : f.BotonImpresora->menu()->actions())
            menu << accion->text();
        EXPECT_EQ(menu, (QStringList{u"Oficina"_s, u"Cortes"_s}));
        EXPECT_EQ(f.BotonCopias->menu()->actions().size(), 5);

        QHeaderView* encabezado = f.Grilla->Tabla()->horizontalHeader();
        // At 1440 twips to the inch, 80 twips are about 5 pixels on a 96 dpi screen. A column this
        // narrow stays visible until the reload, which hides it, and it is still hidden when the
        // window is opened again.
        encabezado->resizeSection(columna, TwipsAPixelesX(f, 80));
        EXPECT_FALSE(f.Grilla->Tabla()->isColumnHidden(columna));
        Tecla(f, Qt::Key_F5);
        EXPECT_TRUE(f.Grilla->Tabla()->isColumnHidden(columna));

        f.BotonEstilo[2]->trigger();
        f.BotonCopias->menu()->actions().at(3)->trigger();
        f.BotonImpresora->menu()->actions().at(1)->trigger();
        // Closing with Escape keeps the choices; they are read back from the registry below.
        Tecla(f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    }
    Registro registro;
    EXPECT_EQ(registro.GetSetting(u"CorteCaja"_s, u"Impresora"_s), u"Cortes"_s);
    // The action at position 3 is 4 copies, and style button 2 is stored as 3.
    EXPECT_EQ(registro.GetSetting(u"CorteCaja"_s, u"Copias"_s), u"4"_s);
    EXPECT_EQ(registro.GetSetting(u"CorteCaja"_s, u"Impresion"_s), u"3"_s);
    // Choosing a printer made it the program's, also after the window closed.
    EXPECT_EQ(Impresoras::Actual(), u"Cortes"_s);
    {
        // Changed so that the new window has to bring "Cortes" back by itself, both on its button
        // and as the program's printer.
        Impresoras::HacerActual(u"Oficina"_s);
        FrmBuscaCorteCaja f;
        EXPECT_EQ(f.Estilo(), 3);
        EXPECT_EQ(f.BotonCopias->text(), u"4"_s);
        EXPECT_EQ(f.BotonImpresora->text(), u"Cortes"_s);
        EXPECT_EQ(Impresoras::Actual(), u"Cortes"_s);
        EXPECT_TRUE(f.Grilla->Tabla()->isColumnHidden(columna));
        f.MnuCancelar->trigger();
    }
    // A remembered printer no longer installed gives way to the current one.
    registro.SaveSetting(u"CorteCaja"_s, u"Impresora"_s, u"Quitada"_s);
    // "Oficina" is what the window should fall back on, since "Quitada" is not among the installed
    // printers.
    Impresoras::HacerActual(u"Oficina"_s);
    FrmBuscaCorteCaja f;
    EXPECT_EQ(f.BotonImpresora->text(), u"Oficina"_s);
    EXPECT_EQ(f.ImpresoraDefault, u"Oficina"_s);
    f.reject();
    // Closing stores the printer actually in use, so the name that is no longer installed does not
    // come back next time.
    EXPECT_EQ(registro.GetSetting(u"CorteCaja"_s, u"Impresora"_s), u"Oficina"_s);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(FrmBuscaCorteCajaTest, TeclasDeLaVentana)
{
    Cortes(5);
    Filas(u"100"_s);
    DialogosGuionados guion;
    FrmBuscaCorteCaja f;
    ASSERT_TRUE(ActivarVentana(f));
    QTableView* tabla = f.Grilla->Tabla();
    // A reload leaves the column to the left current, the first staying first.
    struct Caso
    {
        // Column before and after the reload: 2 moves to 1, and 0 has nothing to its left and
        // stays.
        int antes, despues;
    };
    for (const Caso caso : {Caso{2, 1}, Caso{0, 0}}) {
        tabla->setCurrentIndex(f.Grilla->Modelo().index(1, caso.antes));
        Tecla(f, Qt::Key_F5);
        EXPECT_EQ(tabla->currentIndex().column(), caso.despues);
        EXPECT_EQ(QApplication::focusWidget(), tabla);
    }
    // Enter moves nothing; Down and Up move the focus as Tab and Shift+Tab.
    const int fila = tabla->currentIndex().row();
    QTest::keyClick(tabla, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tabla);
    EXPECT_EQ(tabla->currentIndex().row(), fila);
    EXPECT_TRUE(f.isVisible());
    // In this list Down goes to the next control instead of the next row. That control is kept to
    // try Escape on it and to come back with Up.
    QTest::keyClick(tabla, Qt::Key_Down);
    QWidget* siguiente = QApplication::focusWidget();
    EXPECT_NE(siguiente, tabla);
    // Escape outside the list leaves the window open.
    QTest::keyClick(siguiente, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(siguiente, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), tabla);
    EXPECT_EQ(tabla->currentIndex().row(), fila);
    // The right button pops up the edit menu.
    QTest::mouseClick(tabla->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_TRUE(f.MnuEdicion->isVisible());
    // The click returns with the menu still open, so it is closed by hand before Escape is tried
    // on the list.
    f.MnuEdicion->close();
    Tecla(f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(FrmBuscaCorteCajaTest, ElMenuAbreLaVentanaRegistrada)
{
    // Registration is all that is checked and no window is opened. TearDown empties the registry,
    // so the names do not reach other tests.
    RegistrarVentanasVentas();
    EXPECT_TRUE(RegistroVentanas::Registrada(u"FrmBuscaCorteCaja"_s));
}
