/*
 * Implements the birthday e-mail rules the header declares: customers by month or day, picker
 * entries, the one-row EMAIL account and the send log. porMes and porDia share one SELECT prefix
 * and lerClientes, which turns rows into Cliente. escolha builds the picker entries,
 * acrescentarPara turns the checked ones into "Para:" text, rotuloPara counts that text and
 * destinatarios splits it into envelope recipients. salvar runs validar first, so an oversize
 * field raises before any transaction opens. servidor reads the param file and falls back to the
 * default host and port through servidorDe.
 */
#include "rooms/Aniversariantes.h"

#include "base/Aniversario.h"
#include "base/Erros.h"
#include "base/UnitDM.h"
#include "base/UnitLog.h"
#include "core/Inicializacao.h"
#include "rooms/Clientes.h"
#include "rooms/UnitRelAniversariantes.h"

namespace Aniversariantes {

const QStringList &meses()
{
    // Built once, on the first call: the report's month list without its first entry, with
    // kSelecione put in front. Index 0 is the placeholder and index n is month n.
    static const QStringList m = [] {
        QStringList l = RelAniversariantes::meses().mid(1);
        l.prepend(kSelecione);
        return l;
    }();
    return m;
}

std::optional<DiaMes> lerDiaMes(const QString &texto)
{
    // Only "dd/MM" passes: five characters with the slash in the middle. kDiaMesVazio has the
    // slash but fails the digit check below.
    if (texto.size() != 5 || texto.at(2) != QLatin1Char('/'))
        return std::nullopt;
    // isDigit also accepts digits of other scripts, whose code is above '9'. The second test keeps
    // only ASCII 0-9, so toInt reads exactly what was typed.
    for (int i : {0, 1, 3, 4})
        if (!texto.at(i).isDigit() || texto.at(i).unicode() > '9')
            return std::nullopt;
    // "29/02" gives dia 29 and mes 2, which passes the leap-year check below. "31/04" is refused
    // there.
    const DiaMes d{texto.left(2).toInt(), texto.mid(3, 2).toInt()};
    // 2000 is a leap year: 29/02 is a birthday.
    if (!QDate::isValid(2000, d.mes, d.dia))
        return std::nullopt;
    return d;
}

namespace {

// Each row of the query becomes one Cliente, kept in the order the rows come.
QList<Cliente> lerClientes(ConexaoBanco &conexao, const QString &sql, const Valores &v)
{
    QList<Cliente> r;
    for (const Linha &l : conexao.lerTodas(sql, v))
        r.append({l.inteiro(QStringLiteral("ID_CLIENTE")), l.texto(QStringLiteral("NOME")),
                  l.data(QStringLiteral("DATA_NASC")), l.texto(QStringLiteral("EMAIL"))});
    return r;
}

// DATA_NASC <> ? is bound to 01/01/1900, so customers with that date are never listed. EXCLUIDO =
// 'N' keeps out the other states.
const QString kSelectClientes = QStringLiteral(
    "SELECT ID_CLIENTE, NOME, DATA_NASC, EMAIL FROM CLIENTE WHERE EXCLUIDO = 'N' AND DATA_NASC <> ? "
    "AND EXTRACT(MONTH FROM DATA_NASC) = ?");

} // namespace

QList<Cliente> porMes(ConexaoBanco &conexao, int mes)
{
    // Ordering by birth date and then by key lists ties the same way on every call.
    return lerClientes(conexao, kSelectClientes + QStringLiteral(" ORDER BY DATA_NASC, ID_CLIENTE"),
                       {QDate(1900, 1, 1), mes});
}

QList<Cliente> porDia(ConexaoBanco &conexao, int dia, int mes, int ano)
{
    // IN (?, ?) matches either of the two days diasDeAniversario returns. This is how those born
    // on another day can join the given one.
    const auto [d1, d2] = diasDeAniversario(dia, mes, ano);
    return lerClientes(conexao, kSelectClientes
                           + QStringLiteral(" AND EXTRACT(DAY FROM DATA_NASC) IN (?, ?) ORDER BY DATA_NASC, ID_CLIENTE"),
                       {QDate(1900, 1, 1), mes, d1, d2});
}

Escolha escolha(const QList<Cliente> &clientes)
{
    Escolha e;
    for (const Cliente &c : clientes) {
        // A customer with no address counts in semEmail and gets no entry. An address of only
        // spaces is not empty here, so it counts in comEmail and becomes an invalid entry.
        if (c.email.isEmpty()) {
            ++e.semEmail;
            continue;
        }
        ++e.comEmail;
        const QString email = c.email.trimmed();
        // Validity is checked on the trimmed address. An invalid one gets the key and name
        // appended so the record can be found, and its entry starts unchecked.
        if (Clientes::emailValido(email))
            e.itens.append({email, true});
        else
            e.itens.append({email + QStringLiteral(" - (") + QString::number(c.id) + QStringLiteral(") - ") + c.nome,
                            false});
    }
    return e;
}

QString acrescentarPara(const QList<ItemEscolha> &itens, const QList<bool> &marcados)
{
    QString r;
    // marcados.value(i) is false past the end of the list, so a shorter list leaves the rest
    // unchecked. The validity test drops decorated invalid entries even when they are checked.
    for (qsizetype i = 0; i < itens.size(); ++i)
        if (marcados.value(i) && Clientes::emailValido(itens[i].texto))
            r += itens[i].texto + QStringLiteral("; ");
    return r;
}

QString rotuloPara(const QString &para)
{
    return QStringLiteral("Para (") + QString::number(para.count(QLatin1Char(';'))) + QStringLiteral("):");
}

QStringList destinatarios(const QString &para)
{
    QStringList r;
    QString t = para;
    // Commas count as separators too. Blank pieces, such as the one after a trailing "; ", are
    // dropped.
    t.replace(QLatin1Char(','), QLatin1Char(';'));
    for (const QString &s : t.split(QLatin1Char(';'))) {
        const QString e = s.trimmed();
        if (!e.isEmpty())
            r.append(e);
    }
    return r;
}

Conta ler(ConexaoBanco &conexao)
{
    const Linha l = conexao.ler(
        QStringLiteral("SELECT EMAIL_REMETENTE, SENHA, REMETENTE, ASSUNTO, MENSAGEM FROM EMAIL"));
    return {l.texto(QStringLiteral("EMAIL_REMETENTE")), l.texto(QStringLiteral("SENHA")),
            l.texto(QStringLiteral("REMETENTE")), l.texto(QStringLiteral("ASSUNTO")),
            l.texto(QStringLiteral("MENSAGEM"))};
}

QString validar(const Conta &c)
{
    // Each text is paired with the column size it must fit. MENSAGEM has no limit here. Only the
    // first field that is too long is reported: a 120-character account gives the "Conta de
    // e-mail:" message with 100 and 120.
    const struct {
        const QString *texto;
        const char *campo;
        int tamanho;
    } campos[] = {{&c.conta, "Conta de e-mail:", 100},
                  {&c.senha, "Senha para autenticação:", 100},
                  {&c.remetente, "Remetente:", 100},
                  {&c.assunto, "Assunto:", 200}};
    for (const auto &f : campos)
        if (f.texto->size() > f.tamanho)
            return QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres (tem %3).")
                .arg(QString::fromUtf8(f.campo))
                .arg(f.tamanho)
                .arg(f.texto->size());
    return {};
}

void salvar(ConexaoBanco &conexao, const Conta &c)
{
    const QString erro = validar(c);
    if (!erro.isEmpty())
        throw ErroSistema(erro);
    // The UPDATE has no WHERE, so it writes every row of EMAIL. The log entry is in the same
    // transaction, so both are stored or neither is.
    conexao.emTransacao([&] {
        conexao.executar(QStringLiteral("UPDATE EMAIL SET EMAIL_REMETENTE = ?, SENHA = ?, REMETENTE = ?, "
                                            "ASSUNTO = ?, MENSAGEM = ?"),
                             {c.conta, c.senha, c.remetente, c.assunto, c.mensagem});
        RegistrarLog(conexao, kLogSalvo);
    });
}

QString textoLogEnvio(const Conta &c, const QString &para)
{
    const QChar cr(QLatin1Char('\r'));
    // Lines end in a bare carriage return. Only "Para:" is cut, at 500 characters.
    return QStringLiteral("De: ") + c.remetente + QStringLiteral(" (") + c.conta + QLatin1Char(')') + cr
        + QStringLiteral("Assunto: ") + c.assunto + cr + QStringLiteral("Mensagem: ") + c.mensagem + cr
        + QStringLiteral("Para: ") + para.left(500) + cr;
}

void registrarEnvio(ConexaoBanco &conexao, const Conta &c, const QString &para)
{
    conexao.emTransacao([&] { NovoRegistrarLog(conexao, kLogEnvio, textoLogEnvio(c, para), QString()); });
}

QString tipoMime(int numero)
{
    static const char *const tipos[] = {
        "text/plain", "text/html", "text/richtext", "text/x-aiff", "audio/basic", "audio/wav", "image/gif",
        "image/jpeg", "image/pjpeg", "image/tiff", "image/x-png", "image/x-xbitmap", "image/bmp", "image/x-jg",
        "image/x-emf", "image/x-wmf", "video/avi", "video/mpeg", "application/postscript", "application/base64",
        "application/macbinhex40", "application/pdf", "application/x-compressed", "application/x-zip-compressed",
        "application/x-gzip-compressed", "application/java", "application/x-msdownload",
        "application/octet-stream", "multipart/mixed", "multipart/relative", "multipart/digest",
        "multipart/alternative", "multipart/related", "multipart/report", "multipart/signed",
        "multipart/encrypted"};
    // Negative or too-large numbers give an empty string instead of reading past the table.
    if (numero < 0 || numero >= int(std::size(tipos)))
        return {};
    return QString::fromLatin1(tipos[numero]);
}

Servidor servidorDe(const QString &textoIni)
{
    // Values are trimmed. An empty or missing HOST or PORTA takes the default, while an empty CA
    // stays empty.
    const Inicio::ArquivoIni ini(textoIni);
    const QString secao = QStringLiteral("EMAIL");
    Servidor s{ini.valor(secao, QStringLiteral("HOST")).trimmed(), ini.valor(secao, QStringLiteral("PORTA")).trimmed(),
               ini.valor(secao, QStringLiteral("CA")).trimmed()};
    if (s.host.isEmpty())
        s.host = kHostPadrao;
    if (s.porta.isEmpty())
        s.porta = kPortaPadrao;
    return s;
}

Servidor servidor()
{
    QString texto;
    const QString arquivo = Inicio::arquivoParam();
    // With no param file, or one that cannot be read, servidorDe gets empty text and returns the
    // defaults.
    if (arquivo.isEmpty() || !Inicio::lerTexto(arquivo, &texto))
        return servidorDe(QString());
    return servidorDe(texto);
}

} // namespace Aniversariantes
