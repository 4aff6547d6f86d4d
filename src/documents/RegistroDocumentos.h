#pragma once

/// Registers the document window under "FrmDocumentos", the name `AbrirDocumento` opens: each
/// call makes a new maximised child of the main window (alone when there is none), loaded as
/// the dialog protocol says at that moment; and the document search, modal, under
/// "FrmBuscaDocumento".
void RegistrarVentanasDocumentos();
