/*
 * Covers the main window's state, kept apart from any widget: seven status panels numbered from 1,
 * their tips, a title and a callback that reports changes. The second test fills the panels
 * through the shared modModulo::Principal and checks what RestablecerBarraEstado rewrites from the
 * current user and connection.
 */
#include <gtest/gtest.h>

#include "core/modModulo.h"
#include "core/principal/EstadoPrincipal.h"

using namespace Qt::StringLiterals;

namespace {

TEST(EstadoPrincipalTest, PanelesDesdeUnoConSusTextosYTips)
{
    EstadoPrincipal estado;
    EXPECT_EQ(estado.Panel(1), u"Listo."_s);
    for (int panel = 2; panel <= 7; ++panel)
        EXPECT_TRUE(estado.Panel(panel).isEmpty()) << panel;
    const char* tips[] = {"Estado de la Actividad",
                          "Folio del Documento",
                          "Número de Articulos",
                          "Usuario Actual",
                          "Empresa Actual",
                          "Fecha",
                          "Hora"};
    for (int panel = 1; panel <= 7; ++panel)
        EXPECT_EQ(EstadoPrincipal::TipPanel(panel).toStdString(), tips[panel - 1]) << panel;

    // Collects the number passed with each change. A panel reports its own number and the title
    // reports 0, so the two valid changes below give 2 and then 0. Numbers outside 1 to 7 are
    // ignored without a report, and reading them gives empty text.
    QList<int> avisos;
    estado.AlCambiar = [&avisos](int panel) { avisos.append(panel); };
    for (const int fuera : {0, 8, -1}) {
        estado.PonerPanel(fuera, u"x"_s);
        EXPECT_TRUE(estado.Panel(fuera).isEmpty());
        EXPECT_TRUE(EstadoPrincipal::TipPanel(fuera).isEmpty());
    }
    estado.PonerPanel(2, u"F0001"_s);
    estado.PonerTitulo(u"Sucursal Centro"_s);
    EXPECT_EQ(estado.Panel(2), u"F0001"_s);
    EXPECT_EQ(estado.Titulo(), u"Sucursal Centro"_s);
    EXPECT_EQ(avisos, (QList<int>{2, 0}));
}

TEST(EstadoPrincipalTest, RestablecerBarraEstado)
{
    RegistroConexion uno;
    uno.Codigo = u"EMP1"_s;
    RegistroConexion dos;
    dos.Codigo = u"EMP2"_s;
    // Index 0 is the unused slot, so ConexionActual 2 means the record with code EMP2.
    modModulo::Conexiones = {RegistroConexion(), uno, dos};
    modModulo::NumeroConexiones = 2;
    modModulo::ConexionActual = 2;
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>();
    modModulo::UsuarioActual->Usuario = u"Ana"_s;
    // Every panel gets a marker, so a panel that was cleared can be told from one that was not
    // touched.
    for (int panel = 1; panel <= 7; ++panel)
        modModulo::Principal.PonerPanel(panel, u"antes"_s);

    modModulo::RestablecerBarraEstado();
    EXPECT_EQ(modModulo::Principal.Panel(1), u"Listo."_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), QString());
    EXPECT_EQ(modModulo::Principal.Panel(3), QString());
    EXPECT_EQ(modModulo::Principal.Panel(4), u"Ana"_s);
    EXPECT_EQ(modModulo::Principal.Panel(5), u"EMP2"_s);
    EXPECT_EQ(modModulo::Principal.Panel(6), u"antes"_s); // date and time are not its own

    // Before any login there is no user to show, and nothing breaks.
    modModulo::UsuarioActual.reset();
    modModulo::RestablecerBarraEstado();
    EXPECT_EQ(modModulo::Principal.Panel(4), QString());
}

} // namespace
