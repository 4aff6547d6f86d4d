/*
 * Drives the connection list window and its editor against a real connection file in a test
 * folder. The windows talk through globals in modModulo: EstadoDialogo holds the mode before a
 * window is built and the outcome afterwards (1 accepted, 0 cancelled), ParametroDialogo1 carries
 * a description, and ConexionActual is the index of the connection in use. Tests therefore set the
 * mode first, act on the window, then compare file bytes, globals and rows. Editors opened modally
 * are handled by an action armed beforehand, and message boxes by scripted answers.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/Instalacion.h"
#include "core/Windows1252.h"
#include "core/conexiones/FrmDatosdeConexion.h"
#include "core/conexiones/FrmListadeConexiones.h"
#include "core/conexiones/ListaDeConexiones.h"
#include "core/estacion/ArchivoConexiones.h"
#include "core/estacion/Encriptar.h"
#include "core/modModulo.h"
#include "core/ventanas/ResaltarFoco.h"
#include "support/Archivos.h"
#include "support/DialogosGuionados.h"
#include "support/EntornoDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// SetUp stores this key and the test that adds a connection scrambles its expected password with
// it. The refused password "Öabc" depends on its first character, so changing the key can change
// that case.
const QByteArray clave = "Kv7#pQ2xZ9";

const QString textoEliminar = u"¿Deseas Eliminar esta conexion?"_s;
const QString textoFaltaCodigo = u"Debes indicar un código y una descripción para la conexión"_s;

// Every other field derives from the code or is fixed: "B" gives database empresaB and connection
// name conB. The password stays empty and the sharing flags keep their defaults, which the
// expected file lines rely on.
RegistroConexion Registro(const QString& codigo, const QString& descripcion, quint8 posicion)
{
    RegistroConexion registro;
    registro.Codigo = codigo;
    registro.Descripcion = descripcion;
    registro.BaseDatos = u"empresa"_s + codigo;
    registro.Servidor = u"servidor1"_s;
    registro.Usuario = u"admin"_s;
    registro.NombreConexion = u"con"_s + codigo;
    registro.Puerto = u"3306"_s;
    registro.Posicion = posicion;
    return registro;
}

QStringList Filas(const QListWidget* lista)
{
    QStringList filas;
    for (int i = 0; i < lista->count(); ++i)
        filas.append(lista->item(i)->text());
    return filas;
}

// Runs `accion` on the connection editor once it is shown modally.
void AlAbrirseEditor(std::function<void(FrmDatosdeConexion&)> accion)
{
    // The call that opens the editor blocks until it closes, so this must be armed before that
    // call. The timer polls every 5 ms from the editor's own event loop, and the lambda holds
    // copies because it outlives this function.
    auto* espera = new QTimer;
    espera->setInterval(5);
    QObject::connect(espera, &QTimer::timeout, [espera, accion] {
        // The cast gives null while no modal window is open or when another kind is, and polling
        // goes on.
        auto* editor = qobject_cast<FrmDatosdeConexion*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        // Stopped before the action, which may run an event loop of its own and would otherwise be
        // started again. It is deleted later, not now, because its own signal is still being
        // handled.
        espera->stop();
        espera->deleteLater();
        accion(*editor);
    });
    espera->start();
}

// A station with the records A, B, C (positions 1, 2, 3) written to its connection list.
class ListaConexionesTest : public ::testing::Test
{
protected:
    // The path comes before Poner, which writes to it and loads from it. Globals outlive each
    // test, so the connection in use is set again here too.
    void SetUp() override
    {
        ASSERT_TRUE(Instalacion().GuardarClaveContrasenas(clave));
        modModulo::RutaArchivoConexiones = CarpetaProgramaDePrueba() + u"/beep2.dat"_s;
        Poner({Registro(u"A"_s, u"Alfa"_s, 1), Registro(u"B"_s, u"Beta"_s, 2),
               Registro(u"C"_s, u"Gama"_s, 3)});
        modModulo::ConexionActual = 1;
    }

    // Replaces the whole list on disk and then reloads it, so the file and modModulo::Conexiones
    // agree. The loaded list counts from 1: record A is Conexiones[1].
    void Poner(const QList<RegistroConexion>& registros)
    {
        ASSERT_TRUE(EscribirArchivoConexiones(modModulo::RutaArchivoConexiones, registros));
        ASSERT_TRUE(CargarConexiones());
    }

    static QByteArray Archivo() { return LeerArchivo(modModulo::RutaArchivoConexiones); }

    // Uses the program's own LineaConexion, so these comparisons cover which records are written
    // and in what order. The line format itself is checked against literals in the tests that add
    // and modify.
    static QByteArray Lineas(const QList<RegistroConexion>& registros)
    {
        QByteArray bytes;
        for (const RegistroConexion& registro : registros)
            bytes += LineaConexion(registro);
        return bytes;
    }

    // `fila` must exist. The row is selected explicitly because making it current does not select
    // it in every selection mode.
    static void Elegir(QListWidget* lista, int fila)
    {
        lista->setCurrentRow(fila);
        lista->item(fila)->setSelected(true);
    }
};

// The expected rows are not a plain sort: they match inserting each record in file order at its
// position. With 3,2,1, Alfa goes in first, Beta lands in second place and Gama in first, giving
// Gama, Alfa, Beta. Position 0, or one past the end, puts the record last.
TEST_F(ListaConexionesTest, LasFilasSiguenLaPosicionDeCadaRegistro)
{
    const struct
    {
        const char* caso;
        QList<quint8> posiciones; // of Alfa, Beta, Gama in file order
        QStringList filas;
    } casos[] = {
        {"1,2,3", {1, 2, 3}, {u"Alfa"_s, u"Beta"_s, u"Gama"_s}},
        {"3,1,2", {3, 1, 2}, {u"Beta"_s, u"Gama"_s, u"Alfa"_s}},
        {"3,2,1", {3, 2, 1}, {u"Gama"_s, u"Alfa"_s, u"Beta"_s}},
        {"1,0,2", {1, 0, 2}, {u"Alfa"_s, u"Gama"_s, u"Beta"_s}},
        {"0,0,1", {0, 0, 1}, {u"Gama"_s, u"Alfa"_s, u"Beta"_s}},
        {"9,9,9", {9, 9, 9}, {u"Alfa"_s, u"Beta"_s, u"Gama"_s}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Poner({Registro(u"A"_s, u"Alfa"_s, caso.posiciones[0]),
               Registro(u"B"_s, u"Beta"_s, caso.posiciones[1]),
               Registro(u"C"_s, u"Gama"_s, caso.posiciones[2])});
        // The window takes its mode from this global when it is built, so it is set before each
        // one.
        modModulo::EstadoDialogo = 20;
        FrmListadeConexiones lista;
        EXPECT_EQ(Filas(lista.ListaConexiones), caso.filas);
    }
}

// The timer runs only in mode 38 and with a nonzero number of seconds. 255 is the largest value
// the field holds and gives 255000 ms. Selecting a row stops the countdown, so the window does not
// close on someone who is choosing.
TEST_F(ListaConexionesTest, ElTiempoLimiteSoloEnEleccionYUnaSeleccionLoDetiene)
{
    const struct
    {
        int modo;
        quint8 segundos;
        bool activo;
    } casos[] = {{38, 0, false}, {38, 5, true}, {38, 254, true}, {38, 255, true}, {20, 5, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::to_string(caso.modo) + " " + std::to_string(caso.segundos));
        modModulo::Estacion.SegundosConexiones = caso.segundos;
        modModulo::EstadoDialogo = caso.modo;
        FrmListadeConexiones lista;
        EXPECT_EQ(lista.Timer1->isActive(), caso.activo);
        if (caso.activo)
            EXPECT_EQ(lista.Timer1->interval(), caso.segundos * 1000);
        Elegir(lista.ListaConexiones, 1);
        EXPECT_FALSE(lista.Timer1->isActive());
        EXPECT_TRUE(lista.CmdAceptar->isEnabled());
    }
}

TEST_F(ListaConexionesTest, AlVencerElTiempoSeCierraComoCanceladaYConservaLaConexion)
{
    modModulo::Estacion.SegundosConexiones = 1;
    modModulo::ConexionActual = 2;
    QElapsedTimer reloj;
    reloj.start();
    // Blocks until the one-second timer closes the window; nothing is selected, so nothing stops
    // it.
    EXPECT_EQ(FrmListadeConexiones::Mostrar(38), 0);
    // The margin of 100 ms is there because Qt's coarse timers may fire slightly early.
    EXPECT_GE(reloj.elapsed(), 900);
    EXPECT_EQ(modModulo::ConexionActual, 2);
}

// The methods are called directly, past the disabled buttons, so each must check the mode itself.
// A row is selected first; without it they could do nothing merely for lack of a selection.
TEST_F(ListaConexionesTest, EnEleccionNoSeAnadeModificaEliminaNiMueve)
{
    const QByteArray antes = Archivo();
    modModulo::EstadoDialogo = 38;
    FrmListadeConexiones lista;
    EXPECT_FALSE(lista.CmdAnadir->isEnabled());
    Elegir(lista.ListaConexiones, 1);
    // Any dialog (editor or question) would fail here: none is scripted.
    DialogosGuionados guion;
    lista.Anadir();
    lista.Modificar();
    lista.Eliminar();
    lista.MoverAbajo();
    lista.MoverArriba();
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(Filas(lista.ListaConexiones), (QStringList{u"Alfa"_s, u"Beta"_s, u"Gama"_s}));
    EXPECT_EQ(lista.CambioPreferencia, 0);
    EXPECT_EQ(Archivo(), antes);
    EXPECT_EQ(modModulo::NumeroConexiones, 3);
}

// The choice goes by description, so of two records named Beta the first wins: the third row gives
// connection 2, not 3. Accepting with no row selected gives connection 1.
TEST_F(ListaConexionesTest, AceptarEligeElPrimerRegistroDeLaDescripcion)
{
    Poner({Registro(u"A"_s, u"Alfa"_s, 1), Registro(u"B"_s, u"Beta"_s, 2),
           Registro(u"C"_s, u"Beta"_s, 3)});
    const struct
    {
        const char* caso;
        int fila; // -1: none selected
        bool doble;
        int actual;
    } casos[] = {{"sin fila", -1, false, 1}, {"fila 3", 2, false, 2}, {"doble clic", 2, true, 2}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Starts at a value that no case expects, so an acceptance that left it alone would fail.
        modModulo::ConexionActual = 3;
        modModulo::EstadoDialogo = 38;
        FrmListadeConexiones lista;
        if (caso.fila >= 0)
            Elegir(lista.ListaConexiones, caso.fila);
        // Only the signal is sent: a double click has to accept by itself, without Aceptar being
        // called here.
        if (caso.doble)
            emit lista.ListaConexiones->itemDoubleClicked(lista.ListaConexiones->item(caso.fila));
        else
            lista.Aceptar();
        EXPECT_EQ(lista.result(), QDialog::Accepted);
        EXPECT_EQ(modModulo::EstadoDialogo, 1);
        EXPECT_EQ(modModulo::ConexionActual, caso.actual);
    }
}

// Cancelling is tried first, on the same window, to show that it leaves nothing behind for the
// addition that follows.
TEST_F(ListaConexionesTest, AnadirEscribeLaLineaNuevaYCancelarNoCambiaNada)
{
    modModulo::EstadoDialogo = 20;
    FrmListadeConexiones lista;
    const QByteArray antes = Archivo();

    AlAbrirseEditor([](FrmDatosdeConexion& editor) { editor.CmdCancelar->click(); });
    lista.Anadir();
    EXPECT_EQ(Archivo(), antes);
    EXPECT_EQ(modModulo::NumeroConexiones, 3);
    EXPECT_EQ(lista.ListaConexiones->count(), 3);

    // The eight texts fill Dato in the order of the file's fields: code, description, database,
    // server, user, password, connection name and port.
    AlAbrirseEditor([](FrmDatosdeConexion& editor) {
        const QString valores[] = {u"004"_s,  u"Sucursal Ñuñoa"_s, u"empresa4"_s, u"10.0.0.4"_s,
                                   u"caja"_s, u"s3creto"_s,        u"suc"_s,      u"3307"_s};
        for (int i = 0; i < 8; ++i)
            editor.Dato[i]->setText(valores[i]);
        editor.ChkProveedores->setChecked(true);
        editor.CmdAceptar->click();
    });
    lista.Anadir();
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(Filas(lista.ListaConexiones).last(), u"Sucursal Ñuñoa"_s);
    ASSERT_EQ(modModulo::NumeroConexiones, 4);
    const QByteArray revuelta = Encriptar("s3creto", 1, clave);
    // The new line is appended after the old bytes, which stay as they were. Text is written in
    // Windows-1252, so Ñ is the byte D1 and ñ is F1. The record takes position 4, the next one,
    // and ChkProveedores sets the middle one of the three closing flags.
    EXPECT_EQ(Archivo(),
              antes + "\"004\",\"Sucursal \xD1u\xF1oa\",\"empresa4\",\"10.0.0.4\",\"caja\",\""
                  + revuelta + "\",\"suc\",\"3307\",4,0,1,0\r\n");
    // Memory holds the scrambled password, the same bytes as the file, and not the typed text.
    EXPECT_EQ(modModulo::Conexiones[4].Contrasena, revuelta);
    EXPECT_EQ(modModulo::Conexiones[4].Posicion, 4);

    // The next change writes every record, the new one included, as it was.
    Elegir(lista.ListaConexiones, 0);
    // Accepts without touching a field: Modificar still rewrites the whole file, which would
    // expose a new record kept differently in memory than on disk.
    AlAbrirseEditor([](FrmDatosdeConexion& editor) { editor.CmdAceptar->click(); });
    lista.Modificar();
    // Index 0 is not a connection, so the comparison starts at 1.
    EXPECT_EQ(Archivo(), Lineas(modModulo::Conexiones.mid(1)));
    ASSERT_TRUE(CargarConexiones());
    EXPECT_EQ(modModulo::Conexiones[4].Descripcion, u"Sucursal Ñuñoa"_s);
}

TEST_F(ListaConexionesTest, ConLaListaLlenaNoSeAbreElEditor)
{
    QList<RegistroConexion> llenos;
    // Positions fit in a quint8 only while MaximoConexiones is 255 or less; beyond that they would
    // wrap to 0.
    for (int i = 1; i <= MaximoConexiones; ++i)
        llenos.append(Registro(QString::number(i), u"Conexión %1"_s.arg(i), quint8(i)));
    Poner(llenos);
    ASSERT_EQ(modModulo::NumeroConexiones, MaximoConexiones);
    const QByteArray antes = Archivo();
    modModulo::EstadoDialogo = 20;
    FrmListadeConexiones lista;
    DialogosGuionados guion{Respuesta::Aceptar};
    lista.Anadir(); // an editor would wait here: none may open
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto,
              u"La lista ya tiene 255 conexiones; no se pueden agregar más."_s);
    EXPECT_EQ(Archivo(), antes);
    EXPECT_EQ(lista.ListaConexiones->count(), MaximoConexiones);
}

// The editor must open already filled from the selected row, and accepting must update the file,
// the visible row and ParametroDialogo1, which returns the new description.
TEST_F(ListaConexionesTest, ModificarReescribeElArchivoYLaFila)
{
    modModulo::EstadoDialogo = 20;
    FrmListadeConexiones lista;
    Elegir(lista.ListaConexiones, 1);
    AlAbrirseEditor([](FrmDatosdeConexion& editor) {
        EXPECT_EQ(editor.Dato[1]->text(), u"Beta"_s);
        EXPECT_EQ(editor.Dato[5]->echoMode(), QLineEdit::Password);
        editor.Dato[1]->setText(u"Beta Nueva"_s);
        editor.Dato[5]->clear();
        editor.CmdAceptar->click();
    });
    lista.Modificar();
    EXPECT_EQ(modModulo::ParametroDialogo1, u"Beta Nueva"_s);
    EXPECT_EQ(Filas(lista.ListaConexiones), (QStringList{u"Alfa"_s, u"Beta Nueva"_s, u"Gama"_s}));
    // Splitting at the line feed leaves the carriage return at the end of each piece. Item 1 is
    // the second record, whose empty password is written as an empty field and not as scrambled
    // text.
    EXPECT_EQ(LeerArchivo(modModulo::RutaArchivoConexiones).split('\n')[1],
              "\"B\",\"Beta "
              "Nueva\",\"empresaB\",\"servidor1\",\"admin\",\"\",\"conB\",\"3306\",2,0,0,0\r");
}

// ConexionActual is an index, so deleting an earlier record must lower it: with Gama in use at 3,
// removing Alfa leaves Gama at 2. Without that shift it would point past the two records left.
TEST_F(ListaConexionesTest, EliminarPreguntaEscribeYConexionActualSigueASuRegistro)
{
    modModulo::ConexionActual = 3;
    modModulo::EstadoDialogo = 20;
    FrmListadeConexiones lista;
    const QByteArray antes = Archivo();

    Elegir(lista.ListaConexiones, 0);
    {
        // Each script lives in its own block, so only one exists at a time. Answering No leaves
        // the row selected, and the next Eliminar uses that selection.
        DialogosGuionados guion{Respuesta::No};
        lista.Eliminar();
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, textoEliminar);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Informacion);
        EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNo);
    }
    EXPECT_EQ(Archivo(), antes);

    {
        DialogosGuionados guion{Respuesta::Si};
        lista.Eliminar();
    }
    // The remaining records keep positions 2 and 3; deleting does not renumber them.
    EXPECT_EQ(Archivo(), Lineas({Registro(u"B"_s, u"Beta"_s, 2), Registro(u"C"_s, u"Gama"_s, 3)}));
    EXPECT_EQ(modModulo::NumeroConexiones, 2);
    EXPECT_EQ(modModulo::ConexionActual, 2);
    EXPECT_EQ(modModulo::Conexiones[modModulo::ConexionActual].Descripcion, u"Gama"_s);
    EXPECT_EQ(Filas(lista.ListaConexiones), (QStringList{u"Beta"_s, u"Gama"_s}));

    // The connection in use stays: the status bar and the company switch read it.
    const QByteArray quedan = Archivo();
    // Row 1 is now Gama, the connection in use. The question is still asked, and the refusal comes
    // only after a Yes, hence two answers.
    Elegir(lista.ListaConexiones, 1);
    {
        DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
        lista.Eliminar();
        ASSERT_EQ(guion.Vistos().size(), 2u);
        EXPECT_EQ(guion.Vistos()[1].texto, u"No se puede eliminar la conexión que está en uso."_s);
    }
    EXPECT_EQ(Archivo(), quedan);
    EXPECT_EQ(modModulo::NumeroConexiones, 2);

    // A later choice offers exactly the remaining connections.
    modModulo::EstadoDialogo = 38;
    FrmListadeConexiones eleccion;
    EXPECT_EQ(Filas(eleccion.ListaConexiones), (QStringList{u"Beta"_s, u"Gama"_s}));
}

// Moves change only the rows on screen and set CambioPreferencia; accepting turns them into
// positions. The first window is cancelled and the second starts again from the file, so it shows
// Alfa, Beta, Gama.
TEST_F(ListaConexionesTest, ElNuevoOrdenSeEscribeSoloAlAceptar)
{
    {
        modModulo::EstadoDialogo = 20;
        FrmListadeConexiones lista;
        EXPECT_TRUE(lista.CmdPosicion->isEnabled());
        const QByteArray antes = Archivo();
        Elegir(lista.ListaConexiones, 0);
        lista.CmdPosicionAbajo->click();
        // A move clears the selection, so the same row has to be selected again before it can move
        // further.
        EXPECT_TRUE(lista.ListaConexiones->selectedItems().isEmpty());
        EXPECT_EQ(lista.CambioPreferencia, 1);
        lista.MoverAbajo(); // nothing selected: no move
        Elegir(lista.ListaConexiones, 2);
        lista.MoverAbajo(); // the last row stays
        // Gama is still selected after the refused move, so this takes it from the third row to
        // the second.
        lista.CmdPosicionArriba->click();
        EXPECT_EQ(Filas(lista.ListaConexiones), (QStringList{u"Beta"_s, u"Gama"_s, u"Alfa"_s}));
        EXPECT_EQ(Archivo(), antes);
        lista.CmdCancelar->click();
        EXPECT_EQ(Archivo(), antes);
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
    }
    modModulo::EstadoDialogo = 20;
    FrmListadeConexiones lista;
    Elegir(lista.ListaConexiones, 2);
    lista.MoverArriba();
    // click() does nothing on a disabled button, so it is enabled here whatever the move left.
    lista.CmdAceptar->setEnabled(true);
    lista.CmdAceptar->click();
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    // The file keeps its line order; only the positions change.
    EXPECT_EQ(Archivo(),
              Lineas({Registro(u"A"_s, u"Alfa"_s, 1), Registro(u"B"_s, u"Beta"_s, 3),
                      Registro(u"C"_s, u"Gama"_s, 2)}));
}

// Either field missing, or both, gives the same single warning. The editor then stays open for
// correction: its result and the mode are unchanged, and no record is added.
TEST_F(ListaConexionesTest, ElEditorPideCodigoYDescripcion)
{
    const QByteArray antes = Archivo();
    const struct
    {
        QString codigo;
        QString descripcion;
    } casos[] = {{u""_s, u""_s}, {u"009"_s, u""_s}, {u""_s, u"Sin código"_s}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo + u"|"_s + caso.descripcion);
        modModulo::EstadoDialogo = 37;
        // Cleared so that no existing record is named by a description left from another test.
        modModulo::ParametroDialogo1.clear();
        FrmDatosdeConexion editor;
        editor.Dato[0]->setText(caso.codigo);
        editor.Dato[1]->setText(caso.descripcion);
        DialogosGuionados guion{Respuesta::Aceptar};
        editor.Aceptar();
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, textoFaltaCodigo);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Advertencia);
        EXPECT_EQ(editor.result(), 0);
        EXPECT_EQ(modModulo::EstadoDialogo, 37);
        EXPECT_EQ(Archivo(), antes);
        EXPECT_EQ(modModulo::NumeroConexiones, 3);
    }
}

// A quote or a line break would split the quoted, one-line-per-record file, so it is refused in
// text fields. Passwords are also refused when they start or end with a space, hold a character
// outside Windows-1252, or scramble into a quote. Ports must be whole numbers from 1 to 65535, and
// both ends are tried.
TEST_F(ListaConexionesTest, ElEditorRechazaLoQueElArchivoOElControladorNoGuardanYNombraElCampo)
{
    // 'Ö' (214) plus the key's first code 'K' (75) wraps to 34, a double quote.
    const struct
    {
        int dato;
        QString valor;
        QString campo;
    } casos[] = {
        {1, u"Beta \"2\""_s, u"«Descripción»"_s},
        {2, u"emp\"resa"_s, u"«Nombre de la BD»"_s},
        {3, u"serv\r\nidor"_s, u"«Nombre del Servidor»"_s},
        {4, u"ad\nmin"_s, u"«Usuario»"_s},
        {5, u"Öabc"_s, u"«Contraseña»"_s},
        {5, u" clave"_s, u"«Contraseña»"_s},
        {5, u"clave "_s, u"«Contraseña»"_s},
        {5, u"€uro€"_s, QString()}, // Windows-1252 has the euro sign: accepted
        {5, u"ĸlave"_s, u"«Contraseña»"_s},
        {6, u"co\"n"_s, u"«Nombre de la Conexión»"_s},
        {7, u"0"_s, u"«Puerto de Conexión»"_s},
        {7, u"65536"_s, u"«Puerto de Conexión»"_s},
        {7, u"70000"_s, u"«Puerto de Conexión»"_s},
        {7, u"-1"_s, u"«Puerto de Conexión»"_s},
        {7, u"33a"_s, u"«Puerto de Conexión»"_s},
        {7, u"65535"_s, QString()},
        {7, u"1"_s, QString()},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(u"Dato(%1) = %2"_s.arg(caso.dato).arg(caso.valor));
        const QByteArray antes = Archivo();
        modModulo::EstadoDialogo = 37;
        // In mode 37 the editor opens the record with this description, here B, which is
        // Conexiones[2].
        modModulo::ParametroDialogo1 = u"Beta"_s;
        FrmDatosdeConexion editor;
        editor.Dato[caso.dato]->setText(caso.valor);
        DialogosGuionados guion{Respuesta::Aceptar};
        editor.Aceptar();
        if (caso.campo.isEmpty()) {
            EXPECT_TRUE(guion.Vistos().empty());
            EXPECT_EQ(modModulo::EstadoDialogo, 1);
            // An accepted value has changed B on disk and in memory. The list is restored because
            // later cases expect B untouched.
            Poner({Registro(u"A"_s, u"Alfa"_s, 1), Registro(u"B"_s, u"Beta"_s, 2),
                   Registro(u"C"_s, u"Gama"_s, 3)});
            continue;
        }
        ASSERT_EQ(guion.Vistos().size(), 1u);
        // Only the field's name is required, so the rest of the warning can be reworded without
        // breaking the test.
        EXPECT_TRUE(guion.Vistos()[0].texto.contains(caso.campo)) << guion.Vistos()[0].texto;
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
        EXPECT_EQ(modModulo::EstadoDialogo, 37);
        EXPECT_EQ(Archivo(), antes);
        // A refusal must leave memory alone too; a value stored before the check would reach the
        // file with the next change.
        EXPECT_EQ(modModulo::Conexiones[2], Registro(u"B"_s, u"Beta"_s, 2));
    }
}

// Here the record comes from ConexionActual and not from ParametroDialogo1, which is filled on
// accepting: index 3 opens Gama. Only its line changes, in the server and in the sharing flag set
// by ChkClientes.
TEST_F(ListaConexionesTest, ElEditorEnModo38EditaLaConexionEnUso)
{
    modModulo::ConexionActual = 3;
    modModulo::EstadoDialogo = 38;
    FrmDatosdeConexion editor;
    EXPECT_EQ(editor.Dato[0]->text(), u"C"_s);
    editor.Dato[3]->setText(u"servidor9"_s);
    editor.ChkClientes->setChecked(true);
    editor.Aceptar();
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"Gama"_s);
    RegistroConexion esperado = Registro(u"C"_s, u"Gama"_s, 3);
    esperado.Servidor = u"servidor9"_s;
    esperado.CompartirClientes = 1;
    EXPECT_EQ(Archivo(),
              Lineas({Registro(u"A"_s, u"Alfa"_s, 1), Registro(u"B"_s, u"Beta"_s, 2), esperado}));
}

// The typed text must stay in the editor's fields until it is accepted, so memory and file both
// keep Alfa.
TEST_F(ListaConexionesTest, ElEditorCanceladoNoCambiaNada)
{
    const QByteArray antes = Archivo();
    modModulo::EstadoDialogo = 37;
    modModulo::ParametroDialogo1 = u"Alfa"_s;
    FrmDatosdeConexion editor;
    editor.Dato[1]->setText(u"Otra"_s);
    editor.CmdCancelar->click();
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    EXPECT_EQ(Archivo(), antes);
    EXPECT_EQ(modModulo::Conexiones[1].Descripcion, u"Alfa"_s);
}

TEST(ResaltarFocoTest, AmarilloConTodoElegidoAlEntrarYFondoDelSistemaAlSalir)
{
    QWidget ventana;
    auto* campo = new QLineEdit(u"texto de prueba"_s, &ventana);
    auto* otro = new QLineEdit(&ventana);
    // Both fields start at the window's corner; moving one down keeps it from covering the other.
    otro->move(0, 40);
    ResaltarAlEnfocar(campo);
    ventana.show();
    ventana.activateWindow();
    // A field gets keyboard focus only in an active window, so nothing below means anything until
    // this succeeds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    // Focus starts on the other field, so the click below is a real entry into this one.
    otro->setFocus();
    campo->setCursorPosition(0);
    // A click puts the cursor where it lands; the whole text is still selected.
    QTest::mouseClick(campo, Qt::LeftButton, {}, QPoint(5, 5));
    // Runs the event loop briefly, so that work left for after the click or the focus change is
    // done before the checks.
    QTest::qWait(20);
    ASSERT_TRUE(campo->hasFocus());
    EXPECT_EQ(campo->palette().color(QPalette::Base), QColor(255, 255, 128));
    EXPECT_EQ(campo->selectedText(), u"texto de prueba"_s);
    otro->setFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    // Compared with the application's palette and not with white, so it holds under any theme.
    EXPECT_EQ(campo->palette().color(QPalette::Base),
              QGuiApplication::palette().color(QPalette::Base));
}

} // namespace
