/*
 * Checks the deletion of a seller that other records still name. `Eliminar` opens the real
 * FrmEliminar, moves the references in four tables to the chosen substitute, deletes the row and
 * logs each change. A cancel or a failing statement must leave references, list and activity log
 * as they were. The fixture seeds three sellers and one reference to V1 per table, and
 * `EliminarV1` arms the dialog's answer before it starts the deletion, which blocks until that
 * dialog closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "catalogs/FrmCatalogoChico.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/servicios/SustitucionReferencias.h"
#include "core/ventanas/RegistroVentanas.h"
#include "login/Modal.h"
#include "options/FrmEliminar.h"
#include "options/RegistroOpciones.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

const QString noEliminado = u"No se pudo eliminar el registro."_s;

// Deleting seller V1 from the sellers' dialog through the real substitute dialog.
class EliminarCatalogoChicoTest : public ::testing::Test
{
protected:
    // The connection and the session both come from `bd`, so it is declared first and destroyed
    // last.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};

    void SetUp() override
    {
        RegistrarVentanasOpciones();
        // Clears the table first, so the window lists exactly V1, V2 and V3.
        Sembrar(c,
                {u"DELETE FROM vendedor"_s,
                 u"INSERT INTO vendedor VALUES ('V1', 'Ana'), ('V2', 'Beto'), ('V3', 'Carla')"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Vendedor) VALUES ('C1', 'V1')"_s});
        for (const QString& tabla : {u"documento"_s, u"documentoventa"_s, u"documentocompra"_s})
            Sembrar(c,
                    {u"INSERT INTO %1 (Folio_Documento, Vendedor_documento) "
                     "VALUES ('F1', 'V1')"_s.arg(tabla)});
    }

    // The window registry and the installed service are global and outlive the fixture, so they
    // are emptied before the next test.
    void TearDown() override
    {
        RegistroVentanas::Limpiar();
        Servicio<SustitucionReferencias>::Instalar(nullptr);
    }

    // Reads one entry per seeded reference, in the order cliente, documento, documentoventa,
    // documentocompra. A complete move gives V2 four times, an untouched database V1 four times,
    // and a mixture shows which table was missed.
    std::vector<std::string> Vendedores()
    {
        std::vector<std::string> filas;
        for (const QString& consulta : {u"SELECT Vendedor FROM cliente WHERE Codigo_cliente='C1'"_s,
                                        u"SELECT Vendedor_documento FROM documento"_s,
                                        u"SELECT Vendedor_documento FROM documentoventa"_s,
                                        u"SELECT Vendedor_documento FROM documentocompra"_s})
            for (const std::string& fila : Filas(c, consulta))
                filas.push_back(fila);
        return filas;
    }

    // Deletes V1 choosing V2, or cancelling the substitute dialog.
    void EliminarV1(FrmCatalogoChico& d, bool elegir)
    {
        d.Dato[0]->setText(u"V1"_s);
        CuandoSeMuestre<FrmEliminar>([elegir](FrmEliminar& v) {
            if (!elegir) {
                v.CmdCancelar->click();
                return;
            }
            // `findText` gives -1 for a text that is not listed, which clears the selection, so a
            // missing V2 would leave nothing chosen.
            v.Combo1->setCurrentIndex(v.Combo1->findText(u"V2"_s));
            v.CmdAceptar->click();
        });
        d.Eliminar();
    }

    static QStringList Listados(const FrmCatalogoChico& d)
    {
        QStringList codigos;
        // Column 1 holds the code. `item` gives null for an unset cell, so every row must have
        // that cell filled.
        for (int f = 0; f < d.Grid->rowCount(); ++f)
            codigos.append(d.Grid->item(f, 1)->text());
        return codigos;
    }
};

TEST_F(EliminarCatalogoChicoTest, LasReferenciasPasanAlSustitutoYV1Desaparece)
{
    // FrmEliminar in mode 12 offers values from `dato`, not sellers, so V2 can be chosen only if
    // the state is changed before that dialog opens.
    modModulo::EstadoDialogo = 12;
    FrmCatalogoChico d(DisenoVendedores());
    d.show();
    DialogosGuionados guion;
    EliminarV1(d, true);
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(Vendedores(), (std::vector<std::string>{"V2", "V2", "V2", "V2"}));
    EXPECT_EQ(Filas(c, u"SELECT Codigo_Vendedor FROM vendedor ORDER BY 1"_s),
              (std::vector<std::string>{"V2", "V3"}));
    EXPECT_EQ(Listados(d), (QStringList{u"V2"_s, u"V3"_s}));
    // Sorted by Documento, so the deletion from vendedor comes last, after one entry for each of
    // the four updated tables. The log uses the short names documentoc and documentov.
    EXPECT_EQ(Filas(c, u"SELECT Actividad, Documento FROM registroactividad ORDER BY 2, 1"_s),
              (std::vector<std::string>{"Modificar | cliente", "Modificar | documento",
                                        "Modificar | documentoc", "Modificar | documentov",
                                        "Eliminar | vendedor"}));
}

TEST_F(EliminarCatalogoChicoTest, NadaSeBorraSinSustitutoONiUnaSentenciaFalla)
{
    struct Caso
    {
        const char* nombre;
        QString disparador; // makes one statement fail
        bool elegir;
        QStringList vistos;
    };
    // The first trigger stops the move partway through the tables. The second blocks the DELETE
    // itself, so references that moved without error must still return to V1. Cancelling is no
    // failure and shows no message.
    const Caso casos[] = {
        {"cancelado", QString(), false, {}},
        {"falla a medias",
         u"CREATE TRIGGER falla BEFORE UPDATE ON documentoventa FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'"_s,
         true,
         {noEliminado}},
        {"falla al borrar",
         u"CREATE TRIGGER falla BEFORE DELETE ON vendedor FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'"_s,
         true,
         {noEliminado}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (!caso.disparador.isEmpty())
            Sembrar(c, {caso.disparador});
        modModulo::EstadoDialogo = 12;
        FrmCatalogoChico d(DisenoVendedores());
        d.show();
        DialogosGuionados guion;
        // No replies are scripted, because the number of messages differs by case; the texts seen
        // are compared afterwards.
        guion.PermitirMas();
        EliminarV1(d, caso.elegir);
        QStringList vistos;
        for (const auto& visto : guion.Vistos()) {
            vistos.append(visto.texto);
            EXPECT_EQ(visto.titulo, u"Aviso"_s);
            EXPECT_EQ(visto.icono, Icono::Critico);
        }
        EXPECT_EQ(vistos, caso.vistos);
        EXPECT_EQ(Vendedores(), (std::vector<std::string>{"V1", "V1", "V1", "V1"}));
        EXPECT_EQ(Listados(d), (QStringList{u"V1"_s, u"V2"_s, u"V3"_s}));
        // Log entries must not survive a failure either, so the count is 0 in all three cases.
        EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM registroactividad"_s),
                  std::vector<std::string>{"0"});
        // The next case creates its trigger under the same name, which the server would refuse
        // while this one exists.
        if (!caso.disparador.isEmpty())
            Sembrar(c, {u"DROP TRIGGER falla"_s});
        d.hide();
    }
}

TEST_F(EliminarCatalogoChicoTest, UnCodigoQueNoEstaNoAbreElDialogo)
{
    modModulo::EstadoDialogo = 12;
    FrmCatalogoChico d(DisenoVendedores());
    d.show();
    bool abierto = false;
    CuandoSeMuestre<FrmEliminar>([&](FrmEliminar& v) {
        abierto = true;
        v.CmdCancelar->click();
    });
    DialogosGuionados guion{Respuesta::Aceptar};
    // V9 is not among the seeded sellers, so the deletion ends with one message, before a
    // substitute is asked for.
    d.Dato[0]->setText(u"V9"_s);
    d.Eliminar();
    EXPECT_FALSE(abierto);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, u"El Vendedor no se puede eliminar porque no existe"_s);
    d.hide();
}

} // namespace
