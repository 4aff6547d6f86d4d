#include "core/ejecutor/PoliticaReintentos.h"

#include "core/Dialogos.h"
#include "core/db/TipoSentencia.h"
#include "core/ejecutor/TextoSentencia.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int fallasAntesDePreguntar = 3;
constexpr int objetoAbierto = 3705;
} // namespace

PoliticaReintentos::PoliticaReintentos(std::function<bool()> repetirDuplicados)
    : m_repetirDuplicados(std::move(repetirDuplicados))
{ }

ErrorBd PoliticaReintentos::ConjuntoAbierto()
{
    return {u"24000"_s, objetoAbierto,
            u"La operación no está permitida si el objeto está abierto."_s};
}

QString TextoPreguntaReintento(const QString& error, const QString& sentencia)
{
    // A statement of thousands of characters would push the buttons off the screen.
    const auto cortar = [](const QString& texto) {
        return texto.size() <= largoVisibleEnPregunta
            ? texto
            : texto.left(largoVisibleEnPregunta) + u"… [cortado]"_s;
    };
    return u"Indica al Técnico el sig. mensaje:\r\n\r\n"_s + cortar(error) + u"\r\n\r\n"_s
        + cortar(sentencia) + u"\r\n\r\n¿Deseas Intentarlo de Nuevo?"_s;
}

PoliticaReintentos::Decision PoliticaReintentos::AnteFalla(const ErrorBd& error, const QString& sql,
                                                           const QVariantList& valores)
{
    // Refused before it was sent, and it would be refused the same way every time: the
    // caller hears of it at once, the user is not asked.
    if (error.EsTextoNoAlmacenable())
        return Decision::Rendirse;
    // Sent, and the answer lost: running it again could store it twice.
    if (error.EsServidorPerdido() && !error.NoLlegoAlServidor() && !EsLectura(sql))
        return Decision::ReconectarYRendirse;
    if (++m_fallas > fallasAntesDePreguntar) {
        const QString sentencia = TextoConValoresCortado(sql, valores, largoVisibleEnPregunta);
        const Respuesta respuesta = MsgBox(TextoPreguntaReintento(error.Mensaje, sentencia),
                                           Botones::SiNo, Icono::Advertencia, u"Aviso Korvatel"_s);
        // Whatever the answer: a counter kept across statements starts again.
        m_fallas = 0;
        if (respuesta != Respuesta::Si)
            return Decision::Rendirse;
    }
    if (error.EsLlaveDuplicada())
        return m_repetirDuplicados && m_repetirDuplicados() ? Decision::Repetir
                                                            : Decision::Rendirse;
    if (error.CodigoNativo == objetoAbierto)
        return Decision::CerrarYRepetir;
    if (error.EsServidorPerdido())
        return Decision::ReconectarYRepetir;
    return Decision::Repetir;
}
