/*
 * Checks the permissions window against a test database: what it shows for a user, what it writes
 * on accept and what it leaves alone. The fixture seeds two users whose 97 permission columns hold
 * different values, and the tests name the edited user in modModulo::ParametroDialogo1 before the
 * window is built. They then work the controls, answer message boxes from a script and compare the
 * stored row with a copy read earlier. Choosing another user in the window's list only supplies
 * values to copy; saving still goes to the user named at the start.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "login/Modal.h"
#include "login/Sembrado.h"
#include "options/FrmPermisosUsuario.h"
#include "options/RegistroOpciones.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

const QString proximaVez = u"Los cambios tendrán efecto la próxima vez que inicies el programa."_s;

class FrmPermisosUsuarioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegistrarVentanasOpciones();
        AgregarUsuario(c, u"Ana"_s, Cifrada(u"clave"_s));
        AgregarUsuario(c, u"beto"_s, u"''"_s);
        // Every value a control can show, spread differently over each user's columns.
        Permisos(u"Ana"_s, 0);
        Permisos(u"beto"_s, 1);
    }

    // Writes (position + desfase) % 3 into the permission columns with one UPDATE. With desfase 0
    // the first columns get 0, 1, 2, 0; with 1 they get 1, 2, 0, 1. No column then holds the same
    // value for both users, so a mix-up between them shows.
    void Permisos(const QString& usuario, int desfase)
    {
        QStringList asignaciones;
        const QStringList& columnas = clsPermisosUsuario::ColumnasPermisos();
        for (int i = 0; i < columnas.size(); ++i)
            asignaciones.append(u"`%1`=%2"_s.arg(columnas[i]).arg((i + desfase) % 3));
        Sembrar(c,
                {u"UPDATE usuario SET "_s + asignaciones.join(u", "_s) + u" WHERE Usuario='"_s
                 + usuario + u"'"_s});
    }

    // The user's login name, full name and stored password.
    std::string Identidad(const QString& usuario)
    {
        // The password is read as hex so that encrypted bytes can be compared as text. at(0)
        // throws if the user has no row, so a missing user cannot pass as an empty match.
        return Filas(c,
                     u"SELECT Usuario, Nombre, HEX(Contrasena) FROM usuario WHERE Usuario='"_s
                         + usuario + u"'"_s)
            .at(0);
    }

    // The user's 97 permission values.
    std::string Valores(const QString& usuario)
    {
        return Filas(c,
                     u"SELECT `"_s + clsPermisosUsuario::ColumnasPermisos().join(u"`, `"_s)
                         + u"` FROM usuario WHERE Usuario='"_s + usuario + u"'"_s)
            .at(0);
    }

    std::string Fila(const QString& usuario)
    {
        return Identidad(usuario) + " / " + Valores(usuario);
    }

    // Turns a control back into its column value. Qt numbers the partly checked state 1 and the
    // checked state 2, the reverse of the stored values, so the states are mapped by hand instead
    // of cast. For a combo box the value is the index, -1 when nothing is selected.
    static int Mostrado(const FrmPermisosUsuario& v, const QString& columna)
    {
        QWidget* control = v.Control(columna);
        if (auto* casilla = qobject_cast<QCheckBox*>(control))
            return casilla->checkState() == Qt::Unchecked ? 0
                : casilla->checkState() == Qt::Checked    ? 1
                                                          : 2;
        return qobject_cast<QComboBox*>(control)->currentIndex();
    }

    // Acts as a person picking from the list. Qt sends activated only for a choice made by the
    // user, not for setCurrentIndex, so the signal is emitted by hand.
    static void Elegir(FrmPermisosUsuario& v, const QString& usuario)
    {
        const int indice = v.CmbListaUsuarios->findText(usuario);
        v.CmbListaUsuarios->setCurrentIndex(indice);
        emit v.CmbListaUsuarios->activated(indice);
    }

    // The order matters: c and sesion are both initialised from bd, so bd has to come first.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
};

TEST_F(FrmPermisosUsuarioTest, MuestraLos97ValoresYLosGuardaIgual)
{
    modModulo::ParametroDialogo1 = u"Ana"_s;
    const std::string antes = Fila(u"Ana"_s);
    FrmPermisosUsuario v;
    EXPECT_EQ(v.windowTitle(), u"Modificando Permisos al usuario ''Ana''"_s);
    EXPECT_EQ(v.CmbListaUsuarios->currentText(), u"Ana"_s);
    EXPECT_EQ(v.CmbListaUsuarios->count(), 2);
    EXPECT_EQ(v.TabConfiguraciones->currentIndex(), 0);
    ASSERT_EQ(v.NumeroControles(), 97);
    // The set reaches 97 names only if no two columns share a control.
    QSet<QString> nombres;
    const QStringList& columnas = clsPermisosUsuario::ColumnasPermisos();
    for (int i = 0; i < columnas.size(); ++i) {
        SCOPED_TRACE(columnas[i]);
        ASSERT_NE(v.Control(columnas[i]), nullptr);
        nombres.insert(v.Control(columnas[i])->objectName());
        EXPECT_EQ(Mostrado(v, columnas[i]), i % 3);
    }
    EXPECT_EQ(nombres.size(), 97);
    EXPECT_EQ(v.Control(u"FacturaCrear"_s)->objectName(), u"ChkFacturaCrear"_s);
    EXPECT_EQ(qobject_cast<QCheckBox*>(v.Control(u"CorteCajaReimprimir"_s))->text(),
              u"Reimprimir Corte de Caja"_s);
    EXPECT_EQ(v.Control(u"ModificarPermisos"_s)->objectName(), u"CmbConfiguraciones"_s);

    DialogosGuionados dialogos{Respuesta::Aceptar};
    v.CmdAceptar_Click();
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_EQ(dialogos.Vistos()[0].texto, proximaVez);
    EXPECT_EQ(dialogos.Vistos()[0].titulo, u"Aviso"_s);
    EXPECT_EQ(dialogos.Vistos()[0].icono, Icono::Informacion);
    // Stored 2s in check boxes are written back as 2.
    EXPECT_EQ(Fila(u"Ana"_s), antes);
}

TEST_F(FrmPermisosUsuarioTest, LosCambiosSeGuardanYUnClicNoDaGris)
{
    modModulo::ParametroDialogo1 = u"Ana"_s;
    FrmPermisosUsuario v;
    // Column 0 holds 0, 1 holds 1, 2 holds 2 (grey).
    auto* configuraciones = qobject_cast<QCheckBox*>(v.Control(u"Configuraciones"_s));
    auto* costos = qobject_cast<QCheckBox*>(v.Control(u"Costos"_s));
    auto* tablas = qobject_cast<QCheckBox*>(v.Control(u"ModificarTablas"_s));
    ASSERT_EQ(tablas->checkState(), Qt::PartiallyChecked);
    // Configuraciones goes from 0 to 1, Costos from 1 to 0, and ModificarTablas from grey to 1 and
    // then to 0.
    configuraciones->click();
    costos->click();
    tablas->click();
    EXPECT_EQ(tablas->checkState(), Qt::Checked);
    tablas->click();
    EXPECT_EQ(tablas->checkState(), Qt::Unchecked);
    // With the click above these make three: 0, 1, 0, 1. A Qt tristate box would pass through grey
    // instead and end unchecked.
    configuraciones->click();
    configuraciones->click();
    EXPECT_EQ(configuraciones->checkState(), Qt::Checked);
    qobject_cast<QComboBox*>(v.Control(u"Existencias"_s))->setCurrentIndex(2);
    DialogosGuionados dialogos{Respuesta::Aceptar};
    v.CmdAceptar_Click();
    EXPECT_EQ(Filas(c,
                    u"SELECT Configuraciones, Costos, ModificarTablas, Existencias FROM "
                    "usuario WHERE Usuario='Ana'"_s)[0],
              "1 | 0 | 0 | 2");
    // A new window for the same user reads the row again, so it shows the saved 2 as the combo
    // box's third entry.
    FrmPermisosUsuario otra;
    EXPECT_EQ(qobject_cast<QComboBox*>(otra.Control(u"Existencias"_s))->currentText(), u"Ambos"_s);
}

TEST_F(FrmPermisosUsuarioTest, CopiarDeOtroUsuarioGuardaSoloAlEditado)
{
    modModulo::ParametroDialogo1 = u"Ana"_s;
    const std::string identidadAna = Identidad(u"Ana"_s);
    const std::string beto = Fila(u"beto"_s);
    FrmPermisosUsuario v;
    qobject_cast<QCheckBox*>(v.Control(u"VentaCrear"_s))->click(); // lost by the copy
    Elegir(v, u"beto"_s);
    EXPECT_EQ(v.windowTitle(), u"Modificando Permisos al usuario ''Ana''"_s);
    const QStringList& columnas = clsPermisosUsuario::ColumnasPermisos();
    // The values shown are now beto's, seeded with offset 1, while the title still names Ana.
    for (int i = 0; i < columnas.size(); ++i)
        EXPECT_EQ(Mostrado(v, columnas[i]), (i + 1) % 3) << columnas[i];
    // Typing a name without choosing it loads nothing.
    v.CmbListaUsuarios->setEditText(u"Ana"_s);
    DialogosGuionados dialogos{Respuesta::Aceptar};
    v.CmdAceptar_Click();
    // The source user must stay untouched, and Ana must take over the permissions without beto's
    // name or password.
    EXPECT_EQ(Fila(u"beto"_s), beto);
    EXPECT_EQ(Identidad(u"Ana"_s), identidadAna);
    EXPECT_EQ(Valores(u"Ana"_s), Valores(u"beto"_s));
}

TEST_F(FrmPermisosUsuarioTest, CancelarNoEscribeNada)
{
    modModulo::ParametroDialogo1 = u"Ana"_s;
    const std::string antes = Fila(u"Ana"_s);
    // Set up before Abrir, because the lambda has to act while the window is open.
    CuandoSeMuestre<FrmPermisosUsuario>([](FrmPermisosUsuario& v) {
        Elegir(v, u"beto"_s);
        v.CmdCancelar->click();
    });
    // The result is true although the window was cancelled, so it does not tell whether anything
    // was saved.
    EXPECT_TRUE(RegistroVentanas::Abrir(u"FrmPermisosUsuario"_s));
    EXPECT_EQ(Fila(u"Ana"_s), antes);
}

} // namespace

namespace {

TEST_F(FrmPermisosUsuarioTest, UnValorQueNingunControlMuestraSeConserva)
{
    // Neither value fits its control: a check box stands for 0 to 2, and index 5 selects nothing
    // in the combo box. Accepting without a change must write 7 and 5 back.
    Sembrar(c, {u"UPDATE usuario SET Configuraciones=7, Existencias=5 WHERE Usuario='Ana'"_s});
    modModulo::ParametroDialogo1 = u"Ana"_s;
    const std::string antes = Fila(u"Ana"_s);
    FrmPermisosUsuario v;
    EXPECT_EQ(qobject_cast<QComboBox*>(v.Control(u"Existencias"_s))->currentIndex(), -1);
    DialogosGuionados dialogos{Respuesta::Aceptar};
    v.CmdAceptar_Click();
    EXPECT_EQ(Fila(u"Ana"_s), antes);
}

TEST_F(FrmPermisosUsuarioTest, CopiarDeUnUsuarioQueYaNoExisteNoCambiaLoMostrado)
{
    modModulo::ParametroDialogo1 = u"Ana"_s;
    const std::string antes = Fila(u"Ana"_s);
    FrmPermisosUsuario v;
    // Deleted after the window was built, so its list still offers beto and the lookup fails only
    // when he is chosen.
    Sembrar(c, {u"DELETE FROM usuario WHERE Usuario='beto'"_s}); // at another station
    // One answer is for the error about beto, the other for the notice after saving.
    DialogosGuionados dialogos{Respuesta::Aceptar, Respuesta::Aceptar};
    Elegir(v, u"beto"_s);
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_EQ(dialogos.Vistos()[0].icono, Icono::Critico);
    const QStringList& columnas = clsPermisosUsuario::ColumnasPermisos();
    for (int i = 0; i < columnas.size(); ++i)
        EXPECT_EQ(Mostrado(v, columnas[i]), i % 3) << columnas[i];
    v.CmdAceptar_Click();
    EXPECT_EQ(Fila(u"Ana"_s), antes);
    EXPECT_EQ(dialogos.Vistos().back().texto, proximaVez);
}

} // namespace
