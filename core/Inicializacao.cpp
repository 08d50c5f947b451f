/*
 * Runs the program's start-up before the main window opens: it checks the date format, installs a
 * waiting update, creates shortcuts and folders, normalizes the workstation file param.ini, checks
 * required files and connects to the database. SequenciaInicio drives it. executarSplash calls
 * criacao, exibicao and then passo for each position in kPosicoes, stopping at the first Resultado
 * whose seguir is false. depoisDoSplash then copies the workstation's settings into Sessao and
 * seeds ATUALIZACAO. Each check reports a Resultado with the message, its kind and whether
 * start-up goes on, and mostrar shows it. ArquivoIni keeps the ini text as lines, so a rewritten
 * value leaves the rest of the file as it was.
 */
#include "core/Inicializacao.h"
#include "core/AtualizacaoBanco.h"
#include "core/Diarias.h"
#include "core/ContagemAvisos.h"
#include "base/Caminhos.h"
#include "base/Erros.h"
#include "base/Relogio.h"
#include "base/Rotinas.h"
#include "base/Sessao.h"
#include "base/UnitDM.h"
#include "platform/Atalhos.h"
#include "platform/Estacao.h"
#include "platform/InstanciaUnica.h"
#include "platform/Processos.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTranslator>

namespace Inicio {

// Texts shown to the user; their %1 and %2 placeholders are filled by QString::arg at the call
// sites.
const char *const kMsgSegundaCopia =
    "Atenção: O programa já está aberto, maximize através da barra iniciar do windows!";
const char *const kMsgLocalizacaoRegistrada =
    "Localização do Banco de Dados Registrada com Sucesso! O Sistema Precisa Ser Reiniciado!";
const char *const kMsgSemBanco = "O Sistema Não Pode Ser Iniciado sem um Banco de Dados!";
const char *const kMsgCaminhoInvalido = "Caminho Inválido!";
const char *const kMsgFormatoData = "Erro na configuração de data. Configure o formato de data para dd/MM/aaaa!";
const char *const kMsgAvisoAtualizacao =
    "O atualizador encontrou uma versão mais atual do Quintara 3\n\n"
    "A versão será instalada automáticamente agora, por favor, aguarde a mensagem de conclusão da atualização!";
const char *const kMsgAtualizado =
    "O Sistema foi atualizado com Sucesso! A próxima inicialização já ocorrerá na versão atualizada!";
const char *const kMsgBackupNaoInstalado =
    "Zentro Backup Não Instalado! Entre em contato com o Suporte CALVORI e informe a Mensagem!";
const char *const kMsgServidorNaoIniciado =
    "Servidor de Banco de Dados Firebird não iniciado!\n\n"
    "Inicie Manualmente no: \n"
    "Menu Iniciar -> Programas -> Firebird 2.1 -> Firebird Guardian\n"
    "Depois tente iniciar o Quintara 3 novamente!\n\n"
    " Caso não funcione, Entre em contato com o Suporte calvori e informe o erro!";
const char *const kMsgEncerrarExecucao = "Deseja encerrar a execução do sistema?";
// Filled with the database's script number (%1) and AtualizacaoBanco::kScript (%2) by
// conectarBanco.
const char *const kMsgBancoPosterior =
    "Este Programa é de uma Versão Anterior à do Banco de Dados (o Banco Está no Script %1 e o Programa Trabalha com o "
    "Script %2). Atualize o Programa Nesta Estação Antes de Usar Este Banco de Dados!";
const char *const kMsgBancoSomenteLeitura =
    "O Banco de Dados Está em Modo Somente Leitura, e o Sistema Grava no Seu Banco de Dados:\n%1\n\n"
    "Com o Programa Fechado em Todas as Estações, Torne-o Gravável com o Comando:\ngfix -mode read_write %1";
// %2 appears before %1 in the text, but arg(caminho, oque) fills by number: %1 gets the database
// path and %2 the missing change.
const char *const kMsgAtualizacaoPendente =
    "Este Banco de Dados é de uma Versão Anterior do Sistema, ou a Sua Atualização Não Terminou (Falta: %2):\n%1\n\n"
    "Com o Programa Fechado em Todas as Estações, Atualize-o com o Comando:\nscripts/upgrade-db %1";

// Names relative to the installation folder. kProgramaNovo is the program file the update package
// must carry, and kProgramaAntigo is where the running program is kept when it is replaced.
const char *const kArquivoPrograma = "zentro-vedez";
const char *const kPacoteAtualizacao = "Atualizador/new.rar";
const char *const kProgramaNovo = "new";
const char *const kProgramaAntigo = "old";
const char *const kFerramentaBackup = "Apps/Zentro Backup/Zentro Backup";
const char *const kExtrator = "bsdtar";

namespace {

// The literals are UTF-8 source text with accented characters, so they are decoded as UTF-8 rather
// than Latin-1.
QString u(const char *t) { return QString::fromUtf8(t); }

// Appended to every "file not found" message of arquivosObrigatorios.
const char *const kSufixoArquivo =
    "\n\nO Sistema não poderá funcionar corretamente!\n\n"
    "Entre em contato com o Suporte calvori e informe o nome do arquivo!";

// The defaults the workstation file takes when a value is empty.
const char *const kTipoPadrao = "NORMA";
// With kTipoPadrao, written by normalizarParam into CONFIG when the key is missing or empty.
const char *const kNomePadrao = "SERVIDOR";

// A file in `pasta` whose name equals `nome` ignoring case ("" when none).
QString acharIgnorandoCaixa(const QString &pasta, const QString &nome)
{
    // The exact name is tried first, so the folder is listed only when that fails.
    // QFileInfo::exists also accepts a folder of that name.
    const QString exato = pasta + QLatin1Char('/') + nome;
    if (QFileInfo::exists(exato))
        return exato;
    const QDir d(pasta);
    if (!d.exists())
        return {};
    // Only files are compared. If several names differ only in case, the first one the listing
    // gives is returned.
    const QStringList nomes = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return d.filePath(n);
    return {};
}

} // namespace

// Shows the message only when there is one, so an ok Resultado passes silently. The return value
// tells the caller whether start-up goes on.
bool mostrar(const Resultado &r)
{
    if (!r.mensagem.isEmpty())
        Mensagem::mostrar(r.tipo, r.mensagem, Mensagem::Ok, Mensagem::Ok, r.titulo, r.detalhes);
    return r.seguir;
}

// ------------------------------------------------------------ dialogs

namespace {

// Qt 6 asks the file kinds of its file dialog ("Folder", "Drive", "File", ...)
// under a context its Portuguese catalogue does not have yet; the catalogue
// holds them under the file dialog's own context, so they are asked there.
class TradutorTiposArquivo : public QTranslator {
public:
    // m_catalogo is the translator this object is parented to, so the catalogue lives at least as
    // long as this object.
    TradutorTiposArquivo(const QTranslator *catalogo, QObject *pai) : QTranslator(pai), m_catalogo(catalogo) {}
    QString translate(const char *contexto, const char *texto, const char *, int n) const override
    {
        // An empty answer for every other context lets Qt ask the next installed translator, so
        // this one only redirects the file kinds.
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0)
            return {};
        return m_catalogo->translate("QFileDialog", texto, nullptr, n);
    }
    // Reported as non-empty so that Qt keeps consulting it; it holds no messages of its own.
    bool isEmpty() const override { return false; }

private:
    const QTranslator *m_catalogo;
};

} // namespace

// Sets Brazilian Portuguese as the default locale and installs Qt's own catalogue for the standard
// dialogs, plus the redirecting translator on top of it. Qt asks the last installed translator
// first.
void traduzirDialogosPadrao(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto *tradutor = new QTranslator(&app);
    if (tradutor->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(tradutor);
        QCoreApplication::installTranslator(new TradutorTiposArquivo(tradutor, tradutor));
    } else {
        // Without the catalogue nothing is installed, and the standard dialogs keep Qt's built-in
        // texts.
        delete tradutor;
    }
}

// ------------------------------------------------------------ single copy

Resultado verificarInstanciaUnica(InstanciaUnica &instancia)
{
    // tomar decides whether this process is the only running copy. A second copy ends start-up
    // with an informative message.
    if (instancia.tomar())
        return Resultado::ok();
    return Resultado::encerrar(u(kMsgSegundaCopia), Mensagem::Tipo::Informacao, QStringLiteral("Atenção"));
}

// ------------------------------------------------------------ ini text

ArquivoIni::ArquivoIni(const QString &texto)
{
    // Line endings are made uniform: for example "a\r\nb\rc\n" becomes the lines "a", "b" and "c".
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_linhas = t.split(QLatin1Char('\n'));
    // The empty piece after the final newline is dropped, and texto() adds the newline back, so
    // reading and writing unchanged text gives the same text.
    if (!m_linhas.isEmpty() && m_linhas.last().isEmpty())
        m_linhas.removeLast();
}

// Index of the first line that is "[secao]", ignoring spaces around it and letter case; -1 when
// there is none.
int ArquivoIni::linhaDaSecao(const QString &secao) const
{
    const QString procurada = QLatin1Char('[') + secao + QLatin1Char(']');
    for (int i = 0; i < m_linhas.size(); ++i)
        if (m_linhas[i].trimmed().compare(procurada, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {
// A trimmed line in brackets; valor and definir stop their search of a section there.
bool ehSecao(const QString &linha)
{
    const QString t = linha.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}
// "CHAVE=valor" -> chave and valor; false for other lines.
bool separar(const QString &linha, QString *chave, QString *valor)
{
    // Lines starting with ';' or '#' are comments and never match a key.
    const QString t = linha.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return false;
    // Position 0 (a line starting with '=') or no '=' at all means the line is not a key.
    const int igual = linha.indexOf(QLatin1Char('='));
    if (igual <= 0)
        return false;
    *chave = linha.left(igual).trimmed();
    *valor = linha.mid(igual + 1).trimmed();
    return true;
}
} // namespace

// Finds the first key of the section that matches, ignoring case. *existe lets the caller tell
// "KEY=" (found, empty) apart from a key that is absent; both return an empty string.
QString ArquivoIni::valor(const QString &secao, const QString &chave, bool *existe) const
{
    if (existe)
        *existe = false;
    const int inicio = linhaDaSecao(secao);
    if (inicio < 0)
        return {};
    // The search ends at the next section header, so a key of the same name in a later section is
    // not seen.
    for (int i = inicio + 1; i < m_linhas.size() && !ehSecao(m_linhas[i]); ++i) {
        QString c, v;
        if (separar(m_linhas[i], &c, &v) && c.compare(chave, Qt::CaseInsensitive) == 0) {
            if (existe)
                *existe = true;
            return v;
        }
    }
    return {};
}

// Rewrites the first matching key in place, or adds the key to the section, or appends a new
// section with it at the end of the text.
void ArquivoIni::definir(const QString &secao, const QString &chave, const QString &valor)
{
    int inicio = linhaDaSecao(secao);
    if (inicio < 0) {
        m_linhas.append(QLatin1Char('[') + secao + QLatin1Char(']'));
        m_linhas.append(chave + QLatin1Char('=') + valor);
        return;
    }
    int ultimaComConteudo = inicio;
    int i = inicio + 1;
    for (; i < m_linhas.size() && !ehSecao(m_linhas[i]); ++i) {
        QString c, v;
        if (separar(m_linhas[i], &c, &v) && c.compare(chave, Qt::CaseInsensitive) == 0) {
            // The key keeps the spelling the file had, for example "caminho=" stays lower case;
            // spaces around it and around the old value are dropped.
            m_linhas[i] = c + QLatin1Char('=') + valor;
            return;
        }
        if (!m_linhas[i].trimmed().isEmpty())
            ultimaComConteudo = i;
    }
    // Inserted after the section's last non-blank line, so blank lines that separate it from the
    // next section stay after it. Example: "[BD]", "A=1", "", "[CONFIG]" gets the new key at index
    // 2.
    m_linhas.insert(ultimaComConteudo + 1, chave + QLatin1Char('=') + valor);
}

QString ArquivoIni::texto() const { return m_linhas.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

// ------------------------------------------------------------ param.ini

QString arquivoParam() { return acharIgnorandoCaixa(Caminhos::pastaInstalacao(), QStringLiteral("param.ini")); }

// The path a new param.ini is created at when arquivoParam finds none in any letter case.
QString arquivoParamNovo() { return Caminhos::naInstalacao(QStringLiteral("param.ini")); }

// Reads the whole file. When it fails to open or read, it returns false and the reason goes into
// *erro when given. The text is decoded as UTF-8, falls back to Latin-1 for the whole file on
// invalid bytes, and loses a leading byte-order mark.
bool lerTexto(const QString &arquivo, QString *texto, QString *erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString t = utf8.decode(bytes);
    // Files written on Windows workstations come in their ANSI code page.
    if (utf8.hasError())
        t = QString::fromLatin1(bytes);
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    *texto = t;
    return true;
}

// QSaveFile writes into a temporary file and replaces the target only on commit, so a failed write
// leaves the previous file whole. The text is always written as UTF-8.
bool gravarTexto(const QString &arquivo, const QString &texto, QString *erro)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit()) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    return true;
}

QString caminhoBancoPadrao() { return Caminhos::naInstalacao(QStringLiteral("BANCO DE DADOS/QUINTARA.FDB")); }

namespace {
// A file with a "[BD]" section in any case is read as ini; any other file is read in the older
// one-value-per-line form.
bool formaAtual(const QString &texto) { return texto.contains(QStringLiteral("[BD]"), Qt::CaseInsensitive); }

ConfigEstacao valoresDe(const ArquivoIni &ini)
{
    ConfigEstacao c;
    c.CAMINHO = ini.valor(QStringLiteral("BD"), QStringLiteral("CAMINHO"));
    c.TIPO_PC = ini.valor(QStringLiteral("CONFIG"), QStringLiteral("TIPO_PC"));
    c.NOME_PC = ini.valor(QStringLiteral("CONFIG"), QStringLiteral("NOME_PC"));
    c.PERMITIDO = ini.valor(QStringLiteral("CONFIG"), QStringLiteral("PERMITIDO"));
    // Trimmed so that toInt in executarPasso reads it. An absent or empty value gives 0 there.
    c.ESPERA_BLOQUEIO = ini.valor(QStringLiteral("BD"), QStringLiteral("ESPERA_BLOQUEIO")).trimmed();
    return c;
}

Resultado falhaArquivo(const QString &arquivo, const QString &erro)
{
    return Resultado::encerrar(QStringLiteral("Não foi possível usar o arquivo de configuração da estação:\n%1\n\n%2")
                                   .arg(QDir::toNativeSeparators(arquivo), erro),
                               Mensagem::Tipo::Erro);
}
} // namespace

// An unreadable or missing file gives a ConfigEstacao with every field empty. The older form never
// carries ESPERA_BLOQUEIO, so it stays empty.
ConfigEstacao lerParam(const QString &arquivo)
{
    QString texto;
    if (!lerTexto(arquivo, &texto))
        return {};
    if (!formaAtual(texto)) {
        // The older form: database path, type, name and permission, one a line.
        const QStringList linhas = ArquivoIni(texto).texto().split(QLatin1Char('\n'));
        ConfigEstacao c;
        c.CAMINHO = linhas.value(0).trimmed();
        c.TIPO_PC = linhas.value(1).trimmed();
        c.NOME_PC = linhas.value(2).trimmed();
        c.PERMITIDO = linhas.value(3).trimmed();
        return c;
    }
    return valoresDe(ArquivoIni(texto));
}

// Brings param.ini into the current ini form and fills in missing values. The file is written only
// when something changed, so a complete file is left untouched. A missing file is created from the
// defaults.
Resultado normalizarParam(const QString &arquivo)
{
    QString texto;
    ArquivoIni ini;
    bool mudou = false;
    if (QFileInfo::exists(arquivo)) {
        QString erro;
        if (!lerTexto(arquivo, &texto, &erro))
            return falhaArquivo(arquivo, erro);
        if (formaAtual(texto)) {
            ini = ArquivoIni(texto);
        } else {
            // Converted into the current form; the defaults are filled in below,
            // so the workstation has its type and name from this start on.
            const ConfigEstacao antigo = lerParam(arquivo);
            ini.definir(QStringLiteral("BD"), QStringLiteral("CAMINHO"), antigo.CAMINHO);
            ini.definir(QStringLiteral("CONFIG"), QStringLiteral("TIPO_PC"), antigo.TIPO_PC);
            ini.definir(QStringLiteral("CONFIG"), QStringLiteral("NOME_PC"), antigo.NOME_PC);
            ini.definir(QStringLiteral("CONFIG"), QStringLiteral("PERMITIDO"), antigo.PERMITIDO);
            mudou = true;
        }
    } else {
        mudou = true;
    }

    // Writes the default when the key is absent or empty. For PERMITIDO, whose default is empty,
    // an existing "PERMITIDO=" line is left alone and a missing one is added as "PERMITIDO=".
    const auto preencher = [&](const char *secao, const char *chave, const QString &padrao) {
        bool existe = false;
        const QString v = ini.valor(QString::fromLatin1(secao), QString::fromLatin1(chave), &existe);
        if (!existe || v.isEmpty()) {
            if (existe && v == padrao)
                return;
            ini.definir(QString::fromLatin1(secao), QString::fromLatin1(chave), padrao);
            mudou = true;
        }
    };
    preencher("BD", "CAMINHO", caminhoBancoPadrao());
    const QString caminho = ini.valor(QStringLiteral("BD"), QStringLiteral("CAMINHO"));
    // The last three characters are replaced: "X:/DADOS/Q.GDB" becomes "X:/DADOS/Q.FDB". The test
    // is case-sensitive, so ".gdb" is left as it is.
    if (caminho.contains(QStringLiteral(".GDB"))) {
        ini.definir(QStringLiteral("BD"), QStringLiteral("CAMINHO"), caminho.left(caminho.size() - 3) + QStringLiteral("FDB"));
        mudou = true;
    }
    preencher("CONFIG", "TIPO_PC", QString::fromLatin1(kTipoPadrao));
    preencher("CONFIG", "NOME_PC", QString::fromLatin1(kNomePadrao));
    preencher("CONFIG", "PERMITIDO", QString());

    if (mudou) {
        QString erro;
        if (!gravarTexto(arquivo, ini.texto(), &erro))
            return falhaArquivo(arquivo, erro);
    }
    return Resultado::ok();
}

// Writes the older one-line form holding only the path. lerParam reads it as CAMINHO, and the next
// normalizarParam converts it to the ini form.
bool gravarParamLocalizador(const QString &arquivo, const QString &caminhoBanco, QString *erro)
{
    return gravarTexto(arquivo, caminhoBanco + QLatin1Char('\n'), erro);
}

QString limparCaminhoColado(const QString &texto)
{
    // One character cannot be wrapped in marks, so it is returned as it is.
    if (texto.size() < 2)
        return texto;
    const QChar primeiro = texto.front();
    // Matching quotes at both ends are removed: "\"C:\\Q.FDB\"" becomes "C:\\Q.FDB".
    const bool entreAspas = (primeiro == u'"' || primeiro == u'\'') && texto.back() == primeiro;
    // A drive path pasted between quotes («C:\...», "C:\...") has its colon as
    // third character. A server whose name has two letters ("db:/dados/Q.FDB")
    // has it there too, and is left as typed.
    const bool unidadeEntreMarcas = texto.size() >= 3 && texto.at(2) == u':' && !primeiro.isLetterOrNumber()
        && primeiro != u'/' && primeiro != u'\\';
    // Exactly one character is removed at each end. Example: «C:\Q.FDB» has '«' first and ':'
    // third, so it becomes C:\Q.FDB.
    if (entreAspas || unidadeEntreMarcas)
        return texto.mid(1, texto.size() - 2);
    return texto;
}

// ------------------------------------------------------------ date format

bool formatoDataAceito(const QString &formato)
{
    // Exact, case-sensitive match against these four strings; any other short date format, such as
    // "d/M/yyyy", is refused.
    static const QStringList aceitos{QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd/MM/aaaa"),
                                     QStringLiteral("dd/mm/yyyy"), QStringLiteral("dd/mm/aaaa")};
    return aceitos.contains(formato);
}

Resultado verificarFormatoData(const QString &formato)
{
    if (formatoDataAceito(formato))
        return Resultado::ok();
    // criacao opens the regional settings when this refuses the format, and start-up then ends.
    return Resultado::encerrar(u(kMsgFormatoData), Mensagem::Tipo::Erro);
}

// ------------------------------------------------------------ update

QString pacoteAtualizacao()
{
    // The package's folder and file name are both taken from kPacoteAtualizacao. Only the file
    // name is matched ignoring case, and "" means no update is waiting.
    const QString pasta = Caminhos::naInstalacao(QFileInfo(u(kPacoteAtualizacao)).path());
    return acharIgnorandoCaixa(pasta, QFileInfo(u(kPacoteAtualizacao)).fileName());
}

namespace {
Resultado falhaAtualizacao(const QString &motivo)
{
    return Resultado::aviso(QStringLiteral("Não foi possível instalar a atualização do sistema.\n\n%1\n\n"
                                           "O sistema continuará na versão atual.")
                                .arg(motivo),
                            Mensagem::Tipo::Erro);
}
} // namespace

Resultado instalarAtualizacao(const QString &pacote, const QString &extrator)
{
    const QString pasta = Caminhos::pastaInstalacao();
    // A name without '/' is looked up in PATH. Empty means the extractor is not there, and nothing
    // is touched.
    const QString programaExtrator =
        extrator.contains(QLatin1Char('/')) ? extrator : QStandardPaths::findExecutable(extrator);
    if (programaExtrator.isEmpty())
        return falhaAtualizacao(QStringLiteral("O descompactador \"%1\" não foi encontrado.").arg(extrator));

    // Unpacked aside first: a damaged package touches nothing.
    QTemporaryDir temporaria(QFileInfo(pacote).absolutePath() + QStringLiteral("/extraindo-XXXXXX"));
    // The temporary folder is made beside the package and removed with everything left in it when
    // this function returns.
    if (!temporaria.isValid())
        return falhaAtualizacao(QStringLiteral("Não foi possível criar a pasta temporária da atualização."));
    const int codigo = ExecutarEAguardar(programaExtrator,
                                         {QStringLiteral("-x"), QStringLiteral("-f"), pacote, QStringLiteral("-C"),
                                          temporaria.path()},
                                         temporaria.path());
    // Any non-zero exit code of the extractor stops the update before a file of the installation
    // folder changes.
    if (codigo != 0)
        return falhaAtualizacao(
            QStringLiteral("O pacote de atualização não pôde ser descompactado (código %1).").arg(codigo));

    QStringList arquivos;
    QDirIterator it(temporaria.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        arquivos.append(it.next());
    const QString novo = u(kProgramaNovo);
    // The package must hold a file named like kProgramaNovo in any letter case, in any of its
    // folders.
    const bool trazPrograma = std::any_of(arquivos.cbegin(), arquivos.cend(), [&](const QString &a) {
        return QFileInfo(a).fileName().compare(novo, Qt::CaseInsensitive) == 0;
    });
    if (!trazPrograma)
        return falhaAtualizacao(QStringLiteral("O pacote de atualização não contém o novo programa (\"%1\").").arg(novo));

    // Every file of the package goes into the installation folder, without its folders.
    for (const QString &a : arquivos) {
        QString nome = QFileInfo(a).fileName();
        // The new program is given the exact name kProgramaNovo, because the swap below looks for
        // it by that name.
        if (nome.compare(novo, Qt::CaseInsensitive) == 0)
            nome = novo;
        const QString destino = pasta + QLatin1Char('/') + nome;
        QFile::remove(destino);
        // A failed rename, for example across file systems, falls back to a copy. A file already
        // copied stays in the installation folder when a later one fails.
        if (!QFile::rename(a, destino) && !QFile::copy(a, destino))
            return falhaAtualizacao(QStringLiteral("Não foi possível gravar \"%1\" na pasta do sistema.").arg(nome));
    }

    const QString programa = pasta + QLatin1Char('/') + u(kArquivoPrograma);
    const QString antigo = pasta + QLatin1Char('/') + u(kProgramaAntigo);
    const QString caminhoNovo = pasta + QLatin1Char('/') + novo;
    // The package is removed before the swap, so the next start finds no update to install again.
    QFile::remove(antigo);
    QFile::remove(pacote);
    // The running program is kept as kProgramaAntigo before the new one takes its name. A failure
    // here leaves the current program in place.
    if (QFile::exists(programa) && !QFile::rename(programa, antigo))
        return falhaAtualizacao(QStringLiteral("Não foi possível guardar o programa atual como \"%1\".").arg(u(kProgramaAntigo)));
    if (!QFile::rename(caminhoNovo, programa)) {
        // Puts the old program back under its name when the new one could not take it.
        QFile::rename(antigo, programa);
        return falhaAtualizacao(QStringLiteral("Não foi possível pôr o novo programa no lugar do atual."));
    }
    // The renamed file may lack the execute bits the extractor gave, so they are set for everyone.
    QFile::setPermissions(programa, QFile::permissions(programa) | QFile::ExeOwner | QFile::ExeUser
                                        | QFile::ExeGroup | QFile::ExeOther | QFile::ReadOwner | QFile::ReadUser);
    // Start-up ends here: the new program runs from the next start.
    return Resultado::encerrar(u(kMsgAtualizado), Mensagem::Tipo::Informacao);
}

// ------------------------------------------------------------ gauge 1

void criarAtalhos()
{
    // Menu shortcuts for the remote access tool, the backup tool and this program, plus a start-up
    // shortcut for the backup tool.
    const QString menu = QStringLiteral("Calvori Zurerodi");
    const QString util = Caminhos::naInstalacao(QStringLiteral("util"));
    CriarAtalho(util + QStringLiteral("/AcessoRemotoCalvori"), {}, util, menu, QStringLiteral("Acesso Remoto Calvori"));
    const QString backup = Caminhos::naInstalacao(u(kFerramentaBackup));
    const QString pastaBackup = QFileInfo(backup).path();
    CriarAtalho(backup, {}, pastaBackup, menu, QStringLiteral("Zentro Backup"));
    CriarAtalhoInicializacao(backup, {}, pastaBackup, QStringLiteral("Zentro Backup"));
    CriarAtalho(Caminhos::naInstalacao(u(kArquivoPrograma)), {}, Caminhos::pastaInstalacao(), menu,
                QStringLiteral("Zentro Vedez 4"));
    // Removed at each start once the shortcuts are made.
    QFile::remove(Caminhos::naInstalacao(QStringLiteral("atual.txt")));
}

// ------------------------------------------------------------ gauge 10

const QStringList kPastasCriadas{
    QStringLiteral("img"),  QStringLiteral("snd"),  QStringLiteral("img/cracha"), QStringLiteral("img/func"),
    QStringLiteral("img/cli"), QStringLiteral("img/ico"), QStringLiteral("util"), QStringLiteral("Apps"),
    QStringLiteral("Apps/Zentro Backup"),
};

Resultado prepararPastas()
{
    // mkpath creates missing parent folders and does nothing for folders that already exist.
    for (const QString &p : kPastasCriadas)
        QDir().mkpath(Caminhos::naInstalacao(p));
    const QString backup = Caminhos::naInstalacao(u(kFerramentaBackup));
    const bool temBackup = QFileInfo(backup).isFile();
    // The backup tool is started, when present, before start-up goes on; its own folder for
    // backups is created either way.
    if (temBackup)
        Plataforma::processos().iniciar(backup, {}, QFileInfo(backup).path());
    QDir().mkpath(Caminhos::naInstalacao(QStringLiteral("Apps/Zentro Backup/Backups")));
    // Without the backup tool start-up ends, and the database folders below are not created.
    if (!temBackup)
        return Resultado::encerrar(u(kMsgBackupNaoInstalado), Mensagem::Tipo::Erro);
    QDir().mkpath(Caminhos::naInstalacao(QStringLiteral("BANCO DE DADOS")));
    QDir().mkpath(Caminhos::naInstalacao(QStringLiteral("BANCO DE DADOS/Backups")));
    return Resultado::ok();
}

// The files start-up needs, each with the message shown when it is missing. They are checked in
// list order, so only the first missing file is reported.
QList<ArquivoObrigatorio> arquivosObrigatorios(const QString &caminhoBanco)
{
    const auto arquivo = [](const QString &relativo) {
        const QString nome = QFileInfo(relativo).fileName();
        return ArquivoObrigatorio{Caminhos::naInstalacao(relativo),
                                  QStringLiteral("Arquivo  >>   %1   << não encontrado!").arg(nome) + u(kSufixoArquivo)};
    };
    // Only files this program reads itself. The Windows libraries (SSL, fiscal
    // printer, DAO/Jet), the Windows extractor and administration tool and the
    // auxiliary database of the old layout are not files of this platform: the
    // extractor is a system tool (kExtrator), whose absence only stops an update.
    QList<ArquivoObrigatorio> lista{
        arquivo(QStringLiteral("snd/entrou.wav")),
        arquivo(QStringLiteral("img/nofoto.jpg")),
        arquivo(QStringLiteral("img/Quintara3.jpg")),
        arquivo(QStringLiteral("img/Quintara3_Tela.jpg")),
    };
    // A database on a server cannot be looked for on this disk, so only a local path is added,
    // resolved as conectarBanco will open it.
    if (!caminhoBanco.isEmpty() && !caminhoServidor(caminhoBanco)) {
        const QString banco = resolverCaminhoBanco(caminhoBanco);
        lista.append({banco, QStringLiteral("Arquivo de Banco de Dados  >>   %1   << não encontrado!")
                                     .arg(QFileInfo(banco).fileName())
                                 + u(kSufixoArquivo)});
    }
    return lista;
}

Resultado verificarArquivosObrigatorios(const QString &caminhoBanco)
{
    for (const ArquivoObrigatorio &a : arquivosObrigatorios(caminhoBanco))
        if (!QFileInfo(a.caminho).isFile())
            return Resultado::encerrar(a.mensagem, Mensagem::Tipo::Erro);
    return Resultado::ok();
}

// ------------------------------------------------------------ gauge 50

bool caminhoServidor(const QString &caminho)
{
    // ConexaoBanco decides which paths name a database on a server; those skip the local file
    // checks and resolution.
    return ConexaoBanco::caminhoDeServidor(caminho);
}

// Turns the path from param.ini into the file to open. A Windows-style path is mapped, and a
// relative one is taken from the installation folder. When the file does not exist, its name is
// looked up ignoring case in the same folder, so "banco de dados/quintara.fdb" finds QUINTARA.FDB.
// The folder part must already match.
QString resolverCaminhoBanco(const QString &caminho)
{
    QString c = caminho.trimmed();
    if (c.isEmpty() || caminhoServidor(c))
        return c;
    c = Caminhos::mapearWindows(c);
    if (QFileInfo(c).isRelative())
        c = Caminhos::naInstalacao(c);
    if (!QFileInfo::exists(c)) {
        const QFileInfo fi(c);
        const QString achado = acharIgnorandoCaixa(fi.path(), fi.fileName());
        if (!achado.isEmpty())
            return achado;
    }
    return c;
}

Resultado conectarBanco(ConexaoBanco &conexao, const QString &caminho)
{
    // Disconnecting first makes the new path take effect even on a connection left open before.
    conexao.desconectar();
    conexao.definirCaminho(resolverCaminhoBanco(caminho));
    try {
        conexao.conectar();
    } catch (const ErroBanco &e) {
        qWarning("Falha ao conectar em %s: %s", qPrintable(conexao.caminho()), qPrintable(e.texto()));
        // The cause, in Portuguese and in the engine's words, behind the box's details.
        Resultado r = Resultado::encerrar(u(kMsgServidorNaoIniciado), Mensagem::Tipo::Erro);
        // Shown behind the box's details, under the fixed text about the server not being started.
        r.detalhes = textoParaUsuario(e);
        if (const QString motor = detalheParaUsuario(e); !motor.isEmpty())
            r.detalhes += QStringLiteral("\n\n") + motor;
        return r;
    }
    // A database of a later program: nothing is written to it (the first
    // row of ATUALIZACAO, the version that opened it) by this one.
    int script = 0;
    try {
        // A database whose script cannot be read keeps 0 and is not refused here.
        script = AtualizacaoBanco::scriptDoBanco(conexao);
    } catch (const ErroBanco &) {
        // Not this system's settings row: the later steps say so.
    }
    if (script > AtualizacaoBanco::kScript) {
        conexao.desconectar();
        return Resultado::encerrar(u(kMsgBancoPosterior).arg(script).arg(AtualizacaoBanco::kScript),
                                   Mensagem::Tipo::Erro);
    }
    // A database the program cannot write to, or that lacks part of this
    // version's definition (never upgraded, or an upgrade that stopped
    // half-way), would fail at its first write or read of what it lacks:
    // the database is named with what to run, and nothing is written to it.
    QString recusa;
    try {
        if (AtualizacaoBanco::somenteLeitura(conexao)) {
            recusa = u(kMsgBancoSomenteLeitura).arg(conexao.caminho());
        } else if (const QStringList falta = AtualizacaoBanco::pendentesNoCatalogo(conexao); !falta.isEmpty()) {
            // Example: three missing changes "A", "B" and "C" are named as "A e mais 2
            // alteração(ões)".
            const QString oque = falta.size() == 1
                ? falta.first()
                : QStringLiteral("%1 e mais %2 alteração(ões)").arg(falta.first()).arg(falta.size() - 1);
            recusa = u(kMsgAtualizacaoPendente).arg(conexao.caminho(), oque);
        }
    } catch (const ErroBanco &) {
        // Not this system's database: the later steps say so.
    }
    if (!recusa.isEmpty()) {
        // The connection is closed before start-up ends, so nothing is written to the refused
        // database.
        conexao.desconectar();
        return Resultado::encerrar(recusa, Mensagem::Tipo::Erro);
    }
    return Resultado::ok();
}

bool servidorAtualizado(ConexaoBanco &conexao)
{
    // True when today's nights were already posted (see Diarias::postadas). It is stored in Sessao
    // by step 50.
    return Diarias::postadas(conexao, Relogio::hoje());
}

// Writes today into ATUALIZACAO only when the table is empty. That row is the first posted day
// that Diarias counts nights from. The read and the insert share one transaction.
void semearAtualizacao(ConexaoBanco &conexao)
{
    try {
        conexao.emTransacao([&] {
            if (conexao.ler(QStringLiteral("SELECT FIRST 1 DATA FROM ATUALIZACAO")).vazia())
                conexao.executar(QStringLiteral("INSERT INTO ATUALIZACAO (DATA) VALUES (?)"), {Relogio::hoje()});
        });
    } catch (const ErroBanco &e) {
        // Another workstation starting at the same moment seeded it first.
        if (!Diarias::diaJaRegistrado(e))
            throw;
    }
}

void registrarVersao(ConexaoBanco &conexao)
{
    // No WHERE clause: every row of PARAMETROS gets the program's version.
    conexao.executar(QStringLiteral("UPDATE PARAMETROS SET ULTIMA_VERSAO = ?"), {GetVersaoArq()});
}

// ------------------------------------------------------------ the sequence

const QList<int> SequenciaInicio::kPosicoes{1, 10, 50, 70, 100};

// The short date format is read from the workstation once, here, and criacao checks it.
SequenciaInicio::SequenciaInicio(ConexaoBanco &conexao)
    : formatoData(Estacao::formatoDataCurta())
    , m_conexao(conexao)
{
}

Resultado SequenciaInicio::criacao()
{
    Resultado r = verificarFormatoData(formatoData);
    if (!r.seguir)
        Estacao::abrirConfiguracaoRegional();
    return r;
}

// Without a package start-up goes on. Otherwise the user is told first, and the install's
// Resultado decides: on success the program ends so that the new version runs next time.
Resultado SequenciaInicio::exibicao()
{
    const QString pacote = pacoteAtualizacao();
    if (pacote.isEmpty())
        return Resultado::ok();
    Mensagem::info(u(kMsgAvisoAtualizacao));
    return instalarAtualizacao(pacote, extrator);
}

namespace {
// An error nobody expected in a step ends start-up with its text, like any
// other failure there, instead of leaving the splash halfway.
template <class F>
Resultado protegido(F &&passo)
{
    // Each error type gives its own user text; ErroBanco also fills the details. Exceptions of any
    // other type are not caught here.
    try {
        return passo();
    } catch (const ErroBanco &e) {
        Resultado r = Resultado::encerrar(textoParaUsuario(e), Mensagem::Tipo::Erro);
        r.detalhes = detalheParaUsuario(e);
        return r;
    } catch (const ErroSistema &e) {
        return Resultado::encerrar(e.texto(), Mensagem::Tipo::Erro);
    } catch (const std::exception &e) {
        return Resultado::encerrar(QString::fromUtf8(e.what()), Mensagem::Tipo::Erro);
    }
}
} // namespace

Resultado SequenciaInicio::passo(int gauge)
{
    // Every step runs through protegido, so an exception becomes a Resultado that ends start-up.
    return protegido([&] { return executarPasso(gauge); });
}

Resultado SequenciaInicio::executarPasso(int gauge)
{
    switch (gauge) {
    case 1: {
        criarAtalhos();
        const QString arquivo = arquivoParam();
        // Creates param.ini at the installation path when no file of that name exists in any case.
        return normalizarParam(arquivo.isEmpty() ? arquivoParamNovo() : arquivo);
    }
    case 10: {
        const Resultado r = prepararPastas();
        if (!r.seguir)
            return r;
        const QString arquivo = arquivoParam();
        // The path is read after step 1 normalized the file; with no file it stays empty, and only
        // the fixed files are checked.
        m_caminhoBanco = arquivo.isEmpty() ? QString() : lerParam(arquivo).CAMINHO;
        return verificarArquivosObrigatorios(m_caminhoBanco);
    }
    case 50: {
        const QString arquivo = arquivoParam();
        const ConfigEstacao config = arquivo.isEmpty() ? ConfigEstacao{} : lerParam(arquivo);
        m_caminhoBanco = config.CAMINHO;
        // The file is read again, so a path given at step 1 or 10 is used. An empty lock wait
        // gives 0.
        m_conexao.definirEsperaBloqueio(config.ESPERA_BLOQUEIO.toInt());
        const Resultado r = conectarBanco(m_conexao, m_caminhoBanco);
        if (!r.seguir)
            return r;
        // What the main window learns when it is created.
        Sessao::atual().ServidorAtualizado = servidorAtualizado(m_conexao);
        return r;
    }
    default:
        return Resultado::ok();
    }
}

Resultado SequenciaInicio::depoisDoSplash()
{
    // Read again after the splash, so the values put in Sessao are those the file holds now.
    const QString arquivo = arquivoParam();
    const ConfigEstacao c = arquivo.isEmpty() ? ConfigEstacao{} : lerParam(arquivo);
    m_caminhoBanco = c.CAMINHO;
    // The connection keeps the database it opened; the path is set again as
    // the file gives it now.
    m_conexao.definirCaminho(resolverCaminhoBanco(c.CAMINHO));
    Sessao &s = Sessao::atual();
    s.AuxTipoPC = c.TIPO_PC;
    s.AuxNomePC = c.NOME_PC;
    s.Permitido = c.PERMITIDO;
    // Only the seeding is protected; a database error ends start-up with its text.
    return protegido([this] {
        semearAtualizacao(m_conexao);
        return Resultado::ok();
    });
}

// criacao and exibicao end start-up without showing their message here. A Resultado that goes on
// is shown, for example an update failure that leaves the current version running. The first step
// that stops is returned unshown to the caller.
Resultado SequenciaInicio::executarSplash()
{
    Resultado r = criacao();
    if (!r.seguir)
        return r;
    r = exibicao();
    if (!r.seguir)
        return r;
    mostrar(r);
    for (int p : kPosicoes) {
        r = passo(p);
        if (!r.seguir)
            return r;
        mostrar(r);
    }
    return Resultado::ok();
}

} // namespace Inicio
