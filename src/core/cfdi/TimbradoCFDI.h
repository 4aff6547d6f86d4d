#pragma once

#include <QString>
#include <QStringList>

/// What a stamping call gives back: `resultado` empty on success, otherwise the Spanish
/// message to show unchanged; `archivo` the path of the file it produced, when any.
struct ResultadoCFDI
{
    QString resultado;
    QString archivo;

    bool Exito() const { return resultado.isEmpty(); }
};

/// An invoice unpacked for mailing: its files, the customer's address and the subject.
struct EnvioCFDI
{
    QString resultado;
    QStringList archivos;
    QString correo;
    QString asunto;
};

/// The stamping service client. The client over SOAP installs itself through
/// `Servicio<TimbradoCFDI>`; callers find none installed when the program has no stamping
/// service, and then must refuse and change nothing.
class TimbradoCFDI
{
public:
    virtual ~TimbradoCFDI() = default;

    /// Stamps the stored invoice of `folio`; on success its state becomes "Timbrado".
    virtual QString TimbrarFactura(const QString& folio, const QString& usuario,
                                   const QString& contrasena) = 0;
    /// Fetches the stamped invoice of `folio` again and stores it.
    virtual QString DescargarFactura(const QString& folio, const QString& usuario,
                                     const QString& contrasena) = 0;
    /// Cancels the stamped invoice of `folio`; `archivo` is the acknowledgement's PDF. A
    /// result holding "Dato no encontrado" means the service never stamped the folio, one
    /// holding "cancelado" that it was cancelled already.
    virtual ResultadoCFDI CancelarFactura(const QString& folio, const QString& usuario,
                                          const QString& contrasena) = 0;
    /// Fetches the cancellation acknowledgement of `folio` again.
    virtual ResultadoCFDI DescargarAcuse(const QString& folio, const QString& usuario,
                                         const QString& contrasena) = 0;
    /// Unpacks the stored stamped invoice of `folio`; `archivo` its PDF or XML.
    virtual ResultadoCFDI VerPdf(const QString& folio) = 0;
    virtual ResultadoCFDI VerXml(const QString& folio) = 0;
    /// Unpacks the stored invoice of `folio` for mailing.
    virtual EnvioCFDI PrepararEnvioPorCorreo(const QString& folio) = 0;
    /// Mails `archivos` to `correo` with `asunto`; "Mensaje enviado a: " + the address.
    virtual QString EnviarPorCorreo(const QStringList& archivos, const QString& correo,
                                    const QString& asunto) = 0;
    /// The send-invoice window, modal, showing `envio`'s address and subject and attaching
    /// its files when the user sends.
    virtual void MostrarEnviarCorreo(const EnvioCFDI& envio) = 0;
};
