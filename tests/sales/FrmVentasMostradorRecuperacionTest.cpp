// The interrupted sale offered back at opening, and the question on closing.
#include "sales/VentasMostradorPrueba.h"

#include "platform/CopiasPrograma.h"
#include "support/DialogosGuionados.h"
#include "support/OtraCopia.h"

TEST_F(FrmVentasMostradorTest, SinConjuntoInterrumpidoNoPreguntaNada)
{
    // Set up before `Abrir`, because the offer would appear while the window opens. Folio "0"
    // afterwards means the window took over no captured set.
    DialogosGuionados guion;
    const auto ventana = Abrir();
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(ventana->Estado().FolioTabla(), u"0"_s);
    EXPECT_EQ(ventana->Estado().VentanaIniciada, 1);
    EXPECT_EQ(ventana->DataArticulos->Lineas(), 0);
}

TEST_F(FrmVentasMostradorTest, OfreceElMasNuevoYCancelarLoBorraDeLasTresTablas)
{
    SembrarInterrumpidos();
    // The answers apply in order: Cancel discards set 9, the newest on offer, and Yes then takes
    // set 7. Exactly two questions also show that sets 11 and 12 are not offered, and their rows
    // must survive.
    DialogosGuionados guion{Respuesta::Cancelar, Respuesta::Si};
    const auto ventana = Abrir();

    ASSERT_EQ(guion.Vistos().size(), 2u);
    for (const auto& visto : guion.Vistos()) {
        EXPECT_EQ(visto.titulo, u"Aviso de Recuperación"_s);
        EXPECT_EQ(visto.texto, textoOferta);
        EXPECT_EQ(visto.botones, Botones::SiNoCancelar);
        EXPECT_EQ(visto.icono, Icono::Ninguno);
    }
    for (const QString& tabla : {u"documentoaux"_s, u"serieaux"_s, u"pedimentoaux"_s}) {
        SCOPED_TRACE(tabla.toStdString());
        EXPECT_EQ(Filas(tabla, u"9"_s), 0);
        for (const QString& folio : {u"7"_s, u"11"_s, u"12"_s})
            EXPECT_GT(Filas(tabla, folio), 0) << folio.toStdString();
    }
    EXPECT_EQ(ventana->Estado().FolioTabla(), u"7"_s);
    ASSERT_EQ(ventana->DataArticulos->Lineas(), 2);
    EXPECT_EQ(ventana->DataArticulos->index(0, 1).data().toString(), u"A"_s);
}

TEST_F(FrmVentasMostradorTest, NoDejaAmbosYNoPreguntaMas)
{
    SembrarInterrumpidos();
    // A single No ends the round, even though set 7 could still be offered after 9. Unlike Cancel,
    // it deletes nothing.
    DialogosGuionados guion{Respuesta::No};
    const auto ventana = Abrir();
    EXPECT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(ventana->Estado().FolioTabla(), u"0"_s);
    EXPECT_EQ(Filas(u"documentoaux"_s, u"7"_s), 2);
    EXPECT_EQ(Filas(u"documentoaux"_s, u"9"_s), 1);
}

TEST_F(FrmVentasMostradorTest, SinOfertaSiOtraVentanaPodriaSerSuDuena)
{
    SembrarInterrumpidos();
    // Each row sets one condition apart from the others, so a failure names the one that no longer
    // holds back the offer. A set in use by another window must be neither offered nor altered.
    const struct
    {
        const char* caso;
        int documentos;
        bool otraCopia;
        int estado;
    } casos[] = {
        {"otra ventana de documento o de venta", 2, false, 0},
        {"otra copia del programa", 1, true, 0},
        {"modo de consulta", 1, false, 45},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        std::unique_ptr<OtraCopia> copia;
        // The pointer lives until the end of the iteration, so the second copy exists throughout
        // the opening and is gone before the next case.
        if (caso.otraCopia)
            copia = std::make_unique<OtraCopia>();
        modModulo::DocumentosAbiertos = static_cast<quint16>(caso.documentos);
        modModulo::EstadoDialogo = caso.estado;
        DialogosGuionados guion;
        const auto ventana = Abrir();
        EXPECT_TRUE(guion.Vistos().empty());
        EXPECT_EQ(ventana->Estado().FolioTabla(), u"0"_s);
        EXPECT_EQ(Filas(u"documentoaux"_s, u"9"_s), 1);
        EXPECT_EQ(Filas(u"documentoaux"_s, u"7"_s), 2);
    }
    // This counter is global; left raised, it would silence the offer in tests that run later.
    modModulo::DocumentosAbiertos = 0;
}

TEST_F(FrmVentasMostradorTest, CerrarSinLineasNoPreguntaYBorraSusCapturas)
{
    const auto ventana = Abrir();
    // Added once the window is open, so they play no part in the offer. Closing must delete the
    // captures of set 5, the window's own, and leave set 6 alone.
    Sembrar(c,
            {u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('A', '5')"_s,
             u"INSERT INTO pedimentoaux (Codigo, FolioTabla) VALUES ('A', '5')"_s,
             u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('Z', '6')"_s});
    ventana->Estado().FolioTabla() = u"5"_s;
    DialogosGuionados guion;
    EXPECT_TRUE(ventana->close());
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(Filas(u"serieaux"_s, u"5"_s), 0);
    EXPECT_EQ(Filas(u"pedimentoaux"_s, u"5"_s), 0);
    EXPECT_EQ(Filas(u"serieaux"_s, u"6"_s), 1);
}

TEST_F(FrmVentasMostradorTest, LasRespuestasDeLaPreguntaAlCerrar)
{
    // The least obvious row is the abandoned save: the window closes but its set stays, to be
    // offered again. A failed check keeps the window open, while No closes it and discards the
    // set.
    const struct
    {
        const char* caso;
        Respuesta respuesta;
        bool valida;
        bool guardada;
        bool cierra;
        bool quedaConjunto;
    } casos[] = {
        {"si con la revision fallida", Respuesta::Si, false, false, false, true},
        {"si con el guardado abandonado", Respuesta::Si, true, false, true, true},
        {"si guardada", Respuesta::Si, true, true, true, false},
        {"no", Respuesta::No, false, false, true, false},
        {"cancelar", Respuesta::Cancelar, false, false, false, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Cases that stay open or abandon the save leave rows behind, and the next `Abrir` would
        // offer them before the case began.
        for (const char* tabla : {"documentoaux", "serieaux", "pedimentoaux"})
            c.Ejecutar(u"DELETE FROM "_s + QString::fromLatin1(tabla));
        auto ventana = Abrir();
        ConLineas(*ventana, u"3"_s);
        ventana->valida = caso.valida;
        ventana->guardada = caso.guardada;
        DialogosGuionados guion{caso.respuesta};
        EXPECT_EQ(ventana->close(), caso.cierra);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
        EXPECT_EQ(guion.Vistos()[0].texto, textoCierre);
        EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNoCancelar);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
        for (const QString& tabla : {u"documentoaux"_s, u"serieaux"_s, u"pedimentoaux"_s})
            EXPECT_EQ(Filas(tabla, u"3"_s) > 0, caso.quedaConjunto) << tabla.toStdString();
        if (!caso.cierra)
            continue;
        // The closed window is destroyed before another is opened, so the reopening is judged by
        // what remains in the tables.
        ventana.reset();
        // What an abandoned save left is offered at the next opening.
        DialogosGuionados otra{Respuesta::No};
        otra.PermitirMas();
        Abrir();
        // Among the cases that close, the abandoned save alone brings one question here; after a
        // completed save or a No there is nothing left to offer.
        EXPECT_EQ(otra.Vistos().size(), caso.quedaConjunto ? 1u : 0u);
    }
}
