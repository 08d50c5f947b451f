/*
 * Reads a database's definition from the engine's catalogue into a sorted list of objects, each
 * with a kind, a name, the object that holds it and named parts, and compares two such lists. ler
 * runs one catalogue query per kind of object and turns engine-made names and numeric codes into
 * stable text, so two databases built from the same SQL read alike. comparar matches objects by a
 * key made of every part, pairs a missing object with an extra one of the same kind and name as
 * one that differs, and hides what belongs to a container that is missing or extra as a whole.
 * desteSistema builds a database from the SQL in the program, reads it the same way and keeps it
 * as the expected side for the rest of the run.
 */
#include "core/DefinicaoBanco.h"
#include "base/Erros.h"
#include "base/UnitDM.h"
#include "platform/Backup.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

namespace DefinicaoBanco {

namespace {

// Characters that may belong to an unquoted name or keyword; '$' is included so catalogue names
// such as RDB$X stay one word.
bool letraDePalavra(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

// Normalises SQL source so that two texts differing only in layout compare equal. Comments are
// dropped, text outside quotes is upper-cased, and blanks are removed except for one space between
// two word characters; quoted text is kept as written. For example "not  null -- x\n" gives "NOT
// NULL", and "a = 'x'" gives "A='x'".
QString fonteComparada(const QString &s)
{
    QString r;
    r.reserve(s.size());
    // branco records that blanks or a comment were skipped since the last character kept; they
    // become at most one space.
    bool branco = false;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            branco = true;
            ++i;
            continue;
        }
        // A line comment runs up to the newline, which the blank branch then skips; with no
        // newline it runs to the end of the text.
        if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            const qsizetype fim = s.indexOf(QLatin1Char('\n'), i);
            i = fim < 0 ? n : fim;
            branco = true;
            continue;
        }
        // An unclosed block comment swallows the rest of the text.
        if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const qsizetype fim = s.indexOf(QStringLiteral("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
            branco = true;
            continue;
        }
        // String literals and quoted names keep their case and their inner blanks, because both
        // are part of their meaning.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Up to the closing quote; a doubled quote is one inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (s.at(j) == c) {
                    if (j + 1 < n && s.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // When the closing quote is missing, j ends at n and the quoted part runs to the end
            // of the text.
            const qsizetype fim = qMin(j + 1, n);
            r += QStringView(s).mid(i, fim - i);
            i = fim;
            // A blank next to a quoted part is dropped: a quote is not a word character, so the
            // check below never adds a space there.
            branco = false;
            continue;
        }
        // A blank matters only between two letters of words ("NOT NULL").
        if (branco && !r.isEmpty() && letraDePalavra(r.back()) && letraDePalavra(c))
            r += QLatin1Char(' ');
        branco = false;
        // Upper-casing makes keywords and unquoted names compare regardless of case.
        r += c.toUpper();
        ++i;
    }
    return r;
}

namespace {

// The kinds in the order differences are told, with their article.
struct Tipo {
    // The kind as written in Objeto::tipo; ordem compares it as text.
    const char *nome;
    // The article that goes before the kind in the lines of descricoes.
    const char *artigo;
};
// The position of a kind in this table orders both the read definition and the list of
// differences: tables first, then views, columns and so on.
constexpr Tipo kTipos[] = {
    {"tabela", "a"},  {"visão", "a"},        {"coluna", "a"},    {"índice", "o"},  {"restrição", "a"},
    {"gatilho", "o"}, {"gerador", "o"},      {"procedimento", "o"}, {"parâmetro", "o"}, {"função", "a"},
    {"pacote", "o"},  {"domínio", "o"},      {"exceção", "a"},   {"filtro", "o"},
};

// Index of the kind in kTipos, e.g. 2 for "coluna"; an unknown kind gets the table's size and so
// sorts after every known kind.
int ordem(const QString &tipo)
{
    for (int i = 0; i < int(std::size(kTipos)); ++i)
        if (tipo == QString::fromUtf8(kTipos[i].nome))
            return i;
    return int(std::size(kTipos));
}

// Builds text such as "a tabela X" or "o índice Y"; a kind not in kTipos takes "o".
QString comArtigo(const QString &tipo, const QString &nome)
{
    const int i = ordem(tipo);
    const QString artigo = i < int(std::size(kTipos)) ? QString::fromLatin1(kTipos[i].artigo) : QStringLiteral("o");
    return QStringLiteral("%1 %2 %3").arg(artigo, tipo, nome);
}

// Parts that hold source text compare in their normalised form, so a change of blanks, comments or
// case is no difference; all other parts compare exactly as read.
QString valorComparado(const Parte &p)
{
    return p.fonte ? fonteComparada(p.valor) : p.valor;
}

// A text of several lines goes under its label, each line indented.
QString recuado(const QString &valor)
{
    // A single-line value stays on the label's line.
    if (!valor.contains(QLatin1Char('\n')))
        return valor;
    QStringList linhas = valor.split(QLatin1Char('\n'));
    for (QString &l : linhas)
        l = QStringLiteral("    ") + l;
    // The leading newline tells rotulado to put the value under its label.
    return QLatin1Char('\n') + linhas.join(QLatin1Char('\n'));
}

// "\n  rótulo: valor", a value of several lines under the label.
QString rotulado(const QString &rotulo, const QString &valor)
{
    const QString v = recuado(valor);
    // For example ("tipo", "INTEGER") gives "\n  tipo: INTEGER", and a body of two lines gives "\n
    // corpo:" followed by each line indented by four spaces.
    return QStringLiteral("\n  ") + rotulo + QLatin1Char(':') + (v.startsWith(QLatin1Char('\n')) ? v : QLatin1Char(' ') + v);
}

} // namespace

// Single-line parts are joined on one line by "; " and multi-line ones follow under their labels,
// so a long body never breaks up the short parts. Values are shown as read, not normalised.
QString Objeto::atributos() const
{
    QStringList linha;
    QString depois;
    for (const Parte &p : partes) {
        if (p.valor.contains(QLatin1Char('\n')))
            depois += rotulado(p.nome, p.valor);
        else
            linha << p.nome + QStringLiteral(": ") + p.valor;
    }
    return linha.join(QStringLiteral("; ")) + depois;
}

QString Objeto::chave() const
{
    // Two objects share a key only when kind, name and every part's name and compared value match,
    // in the same order. The parts are separated by character 0x1f. dono is left out of the key;
    // the holder counts only through the object's own name.
    QString r = tipo + QChar(0x1f) + nome;
    for (const Parte &p : partes)
        r += QChar(0x1f) + p.nome + QLatin1Char('=') + valorComparado(p);
    return r;
}

namespace {

// ------------------------------------------------------------ reading

QString t(const Linha &l, const char *coluna)
{
    // Catalogue names are fixed-width and padded with blanks, so every value read through here is
    // trimmed.
    return l.texto(QString::fromLatin1(coluna)).trimmed();
}

QString simNao(bool v)
{
    return v ? QStringLiteral("sim") : QStringLiteral("não");
}

// Names with these prefixes are treated as made by the engine: indices and constraints named so
// are described by what they cover instead of by the name.
bool automatico(const QString &nome)
{
    return nome.startsWith(QLatin1String("RDB$")) || nome.startsWith(QLatin1String("INTEG_"));
}

// A name the engine made up stands for what it is, never for itself.
QString semAutomatico(const QString &nome)
{
    // For example an index part naming RDB$X1 reads as RDB$*, so the engine's numbering never
    // makes two databases differ.
    if (nome.startsWith(QLatin1String("RDB$")))
        return QStringLiteral("RDB$*");
    if (nome.startsWith(QLatin1String("INTEG_")))
        return QStringLiteral("INTEG_*");
    return nome;
}

// The columns a type is told from, read from RDB$FIELDS F; `colacao` is the
// expression of the collation's number.
QString camposDoTipo(const QString &colacao)
{
    // %1 appears twice: as the collation's number, and in the test that leaves COLACAO null for
    // collation 0, so tipoSql names only a collation other than 0.
    return QStringLiteral(
               "F.RDB$FIELD_TYPE AS TIPO, COALESCE(F.RDB$FIELD_SUB_TYPE, 0) AS SUB, F.RDB$FIELD_LENGTH AS TAM, "
               "F.RDB$CHARACTER_LENGTH AS CAR, COALESCE(F.RDB$FIELD_SCALE, 0) AS ESC, "
               "COALESCE(F.RDB$FIELD_PRECISION, 0) AS PREC, F.RDB$DIMENSIONS AS DIM, "
               "(SELECT CS.RDB$CHARACTER_SET_NAME FROM RDB$CHARACTER_SETS CS "
               "  WHERE CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID) AS CS, "
               "(SELECT CO.RDB$COLLATION_NAME FROM RDB$COLLATIONS CO WHERE CO.RDB$CHARACTER_SET_ID = "
               "  F.RDB$CHARACTER_SET_ID AND CO.RDB$COLLATION_ID = %1 AND %1 <> 0) AS COLACAO")
        .arg(colacao);
}

// The type as it is written in SQL ("VARCHAR(10) CHARACTER SET UTF8",
// "NUMERIC(15,2)", "BLOB SUB_TYPE TEXT CHARACTER SET UTF8").
QString tipoSql(const Linha &l)
{
    // The switch maps the engine's numeric field types to SQL names; a code it does not list is
    // shown with its raw numbers, so a difference in it is still seen.
    const int tipo = int(l.inteiro(QStringLiteral("TIPO")));
    const int sub = int(l.inteiro(QStringLiteral("SUB")));
    const int escala = int(l.inteiro(QStringLiteral("ESC")));
    const int precisao = int(l.inteiro(QStringLiteral("PREC")));
    // CAR, the length in characters, is used when present, so the declared length shows whatever
    // bytes the character set takes; TAM, the length in bytes, is used when the catalogue keeps no
    // character length.
    const qint64 tamanho = l.nulo(QStringLiteral("CAR")) ? l.inteiro(QStringLiteral("TAM"))
                                                         : l.inteiro(QStringLiteral("CAR"));
    const QString cs = t(l, "CS"), colacao = t(l, "COLACAO");
    // Subtype 1 or 2, or a negative scale, turns an integer type into an exact number: DECIMAL for
    // subtype 2, otherwise NUMERIC, with the default precision when none is kept. For example code
    // 16, subtype 1, precision 15, scale -2 gives NUMERIC(15,2); code 8, subtype 0, precision 0,
    // scale -2 gives NUMERIC(9,2).
    auto numerico = [&](const char *inteiro, int padrao) {
        if (sub == 1 || sub == 2 || escala < 0)
            return QStringLiteral("%1(%2,%3)")
                .arg(sub == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
                .arg(precisao > 0 ? precisao : padrao)
                .arg(-escala);
        return QString::fromLatin1(inteiro);
    };
    bool texto = false;
    QString r;
    switch (tipo) {
    case 7: r = numerico("SMALLINT", 4); break;
    case 8: r = numerico("INTEGER", 9); break;
    case 16: r = numerico("BIGINT", 18); break;
    case 10: r = QStringLiteral("FLOAT"); break;
    // A double with a negative scale is shown through numerico, with precision 15 when none is
    // kept.
    case 27: r = escala < 0 ? numerico("DOUBLE PRECISION", 15) : QStringLiteral("DOUBLE PRECISION"); break;
    case 12: r = QStringLiteral("DATE"); break;
    case 13: r = QStringLiteral("TIME"); break;
    case 35: r = QStringLiteral("TIMESTAMP"); break;
    case 23: r = QStringLiteral("BOOLEAN"); break;
    case 14: r = QStringLiteral("CHAR(%1)").arg(tamanho); texto = true; break;
    case 37: r = QStringLiteral("VARCHAR(%1)").arg(tamanho); texto = true; break;
    case 40: r = QStringLiteral("CSTRING(%1)").arg(tamanho); texto = true; break;
    case 261:
        // Subtype 1 reads TEXT and is the only blob that takes the character set; subtype 0 reads
        // BINARY, and any other subtype is shown by its number.
        r = sub == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT")
            : sub == 0 ? QStringLiteral("BLOB SUB_TYPE BINARY")
                       : QStringLiteral("BLOB SUB_TYPE %1").arg(sub);
        texto = sub == 1;
        break;
    default: r = QStringLiteral("tipo %1 (subtipo %2, %3 bytes)").arg(tipo).arg(sub).arg(l.inteiro(QStringLiteral("TAM")));
    }
    // An array adds its number of dimensions.
    if (!l.nulo(QStringLiteral("DIM")))
        r += QStringLiteral(" [%1 dimensões]").arg(l.inteiro(QStringLiteral("DIM")));
    // Only text types carry the character set, while a collation, when there is one, is added to
    // any type.
    if (texto && !cs.isEmpty())
        r += QStringLiteral(" CHARACTER SET ") + cs;
    if (!colacao.isEmpty())
        r += QStringLiteral(" COLLATE ") + colacao;
    return r;
}

// What a column, a parameter or a domain keeps besides its type.
void partesDoCampo(QList<Parte> &p, const Linha &l)
{
    // NN is 1 for NOT NULL; the queries take the column's or parameter's own flag before its
    // domain's flag.
    p << Parte{QStringLiteral("tipo"), tipoSql(l)}
      << Parte{QStringLiteral("nulo"), l.inteiro(QStringLiteral("NN")) == 1 ? QStringLiteral("não aceita")
                                                                           : QStringLiteral("aceita")};
    // The default is source text and is compared in its normalised form.
    if (const QString d = t(l, "PADRAO"); !d.isEmpty())
        p << Parte{QStringLiteral("padrão"), d, true};
    // A domain whose name starts with RDB$ is left out like other engine-made names; a named
    // domain becomes a part, so changing it is a difference.
    if (const QString dominio = t(l, "DOMINIO"); !dominio.isEmpty() && !dominio.startsWith(QLatin1String("RDB$")))
        p << Parte{QStringLiteral("domínio"), dominio};
}

// "antes de inserir", "depois de inserir ou alterar", "ao conectar".
QString momento(qint64 tipo)
{
    // acoes is indexed by a two-bit action code, where 0 means no further action; doBanco holds
    // the database triggers, whose types start at 8192.
    static const char *const acoes[] = {nullptr, "inserir", "alterar", "apagar"};
    static const char *const doBanco[] = {"ao conectar", "ao desconectar", "ao iniciar uma transação",
                                          "ao confirmar uma transação", "ao desfazer uma transação"};
    if (tipo >= 8192 && tipo < 8192 + qint64(std::size(doBanco)))
        return QString::fromUtf8(doBanco[tipo - 8192]);
    // Types below 1, and types from 8192 on beyond the database ones, are shown as a plain number.
    if (tipo < 1 || tipo >= 8192)
        return QStringLiteral("tipo %1").arg(tipo);
    QStringList r;
    for (int vez = 1; vez <= 3; ++vez) {
        // Each action takes two bits of tipo+1, starting at bit 1, and bit 0 of tipo+1 tells
        // before (0) from after (1). For example with tipo 17, 18 is 10010 in binary: bit 0 is 0,
        // so "antes de"; bits 1-2 give 1 (inserir), bits 3-4 give 2 (alterar), bits 5-6 give 0 and
        // stop the loop. The result is "antes de inserir ou alterar".
        const qint64 acao = ((tipo + 1) >> (vez * 2 - 1)) & 3;
        if (acao == 0)
            break;
        r << QString::fromLatin1(acoes[acao]);
    }
    return (((tipo + 1) & 1) == 0 ? QStringLiteral("antes de ") : QStringLiteral("depois de "))
        + r.join(QStringLiteral(" ou "));
}

// The engine and entry point of an object made outside SQL.
void partesExternas(QList<Parte> &p, const Linha &l)
{
    // Only an object with an engine name gets this part; its entry point is shown in brackets even
    // when empty.
    if (const QString motor = t(l, "MOTOR"); !motor.isEmpty())
        p << Parte{QStringLiteral("externo"), QStringLiteral("%1 (%2)").arg(motor, t(l, "ENTRADA"))};
}

QString comPacote(const Linha &l, const QString &nome)
{
    // A routine in a package is named PACOTE.NOME, so routines with the same name in two packages
    // stay apart.
    const QString pacote = t(l, "PAC");
    return pacote.isEmpty() ? nome : pacote + QLatin1Char('.') + nome;
}

// The segments of an index, "A, B".
QString camposDoIndice(const char *indice)
{
    // `indice` is the outer query's expression that names the index. The inner ORDER BY lists the
    // segments by position, so a key on (A, B) and one on (B, A) differ.
    return QStringLiteral("(SELECT LIST(TRIM(S.RDB$FIELD_NAME), ', ') FROM (SELECT S2.RDB$FIELD_NAME FROM "
                          "RDB$INDEX_SEGMENTS S2 WHERE S2.RDB$INDEX_NAME = %1 ORDER BY S2.RDB$FIELD_POSITION) S)")
        .arg(QString::fromLatin1(indice));
}

void lerTabelas(ConexaoBanco &c, Definicao &r)
{
    // Only user relations are read (system flag 0). A relation with view BLR is a view and is
    // described only by its query, which is compared as source.
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT R.RDB$RELATION_NAME AS T, R.RDB$VIEW_SOURCE AS V, "
             "CASE WHEN R.RDB$VIEW_BLR IS NULL THEN 0 ELSE 1 END AS VISAO, COALESCE(R.RDB$RELATION_TYPE, 0) AS TIPO, "
             "R.RDB$EXTERNAL_FILE AS ARQUIVO FROM RDB$RELATIONS R WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"))) {
        if (l.inteiro(QStringLiteral("VISAO")) == 1) {
            r << Objeto{QStringLiteral("visão"), t(l, "T"), {}, {Parte{QStringLiteral("consulta"), t(l, "V"), true}}};
            continue;
        }
        Objeto o{QStringLiteral("tabela"), t(l, "T"), {}, {}};
        // A plain table (type 0) gets no tipo part; other types take the labels below, and an
        // unknown type is shown by its number.
        switch (l.inteiro(QStringLiteral("TIPO"))) {
        case 0: break;
        case 2: o.partes << Parte{QStringLiteral("tipo"), QStringLiteral("externa")}; break;
        case 4: o.partes << Parte{QStringLiteral("tipo"), QStringLiteral("temporária, linhas da conexão")}; break;
        case 5: o.partes << Parte{QStringLiteral("tipo"), QStringLiteral("temporária, linhas da transação")}; break;
        default: o.partes << Parte{QStringLiteral("tipo"), t(l, "TIPO")};
        }
        if (const QString arquivo = t(l, "ARQUIVO"); !arquivo.isEmpty())
            o.partes << Parte{QStringLiteral("arquivo"), arquivo};
        r << o;
    }
}

void lerColunas(ConexaoBanco &c, Definicao &r)
{
    // Columns of both tables and views are read; the column's own null flag, default and collation
    // come before those of its domain.
    for (const Linha &l : c.lerTodas(
             QStringLiteral("SELECT RF.RDB$RELATION_NAME AS T, RF.RDB$FIELD_NAME AS C, RF.RDB$FIELD_SOURCE AS DOMINIO, "
                            "%1, COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) AS NN, "
                            "COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) AS PADRAO, "
                            "F.RDB$COMPUTED_SOURCE AS CALC, CASE WHEN R.RDB$VIEW_BLR IS NULL THEN 0 ELSE 1 END AS VISAO "
                            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                            "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                            "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0")
                 .arg(camposDoTipo(QStringLiteral("COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID)"))))) {
        const QString tabela = t(l, "T");
        // The column is named TABELA.COLUNA, and its dono "tabela T" or "visão T" has the same
        // form as comparar's container key (kind, a space, name). So the columns of a table that
        // is missing as a whole are not listed again.
        Objeto o{QStringLiteral("coluna"), tabela + QLatin1Char('.') + t(l, "C"),
                 (l.inteiro(QStringLiteral("VISAO")) == 1 ? QStringLiteral("visão ") : QStringLiteral("tabela "))
                     + tabela,
                 {}};
        partesDoCampo(o.partes, l);
        if (const QString calc = t(l, "CALC"); !calc.isEmpty())
            o.partes << Parte{QStringLiteral("calculada por"), calc, true};
        r << o;
    }
}

void lerIndices(ConexaoBanco &c, Definicao &r)
{
    for (const Linha &l : c.lerTodas(
             QStringLiteral("SELECT I.RDB$INDEX_NAME AS I, I.RDB$RELATION_NAME AS T, COALESCE(I.RDB$UNIQUE_FLAG, 0) AS U, "
                            "COALESCE(I.RDB$INDEX_TYPE, 0) AS D, I.RDB$EXPRESSION_SOURCE AS E, "
                            "COALESCE(I.RDB$INDEX_INACTIVE, 0) AS INATIVO, %1 AS CAMPOS "
                            "FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0")
                 .arg(camposDoIndice("I.RDB$INDEX_NAME")))) {
        const QString nome = t(l, "I"), tabela = t(l, "T"), campos = t(l, "CAMPOS"), expressao = t(l, "E");
        // For a plain index em is "T (A, B)"; for an index on an expression it is just the table,
        // and the expression gets its own part.
        const QString em = expressao.isEmpty() ? QStringLiteral("%1 (%2)").arg(tabela, campos) : tabela;
        // An index with an engine-made name, such as one made for a key, is named by what it
        // covers ("de T (A, B)"), so the same key gets the same name in both databases.
        Objeto o{QStringLiteral("índice"), automatico(nome) ? QStringLiteral("de ") + em : nome,
                 QStringLiteral("tabela ") + tabela,
                 {Parte{QStringLiteral("em"), em}}};
        if (!expressao.isEmpty())
            o.partes << Parte{QStringLiteral("calculado por"), expressao, true};
        // U 1 means unique, D 1 descending and INATIVO 1 inactive; everything else reads as the
        // opposite.
        o.partes << Parte{QStringLiteral("único"), simNao(l.inteiro(QStringLiteral("U")) == 1)}
                 << Parte{QStringLiteral("ordem"), l.inteiro(QStringLiteral("D")) == 1 ? QStringLiteral("decrescente")
                                                                                       : QStringLiteral("crescente")}
                 << Parte{QStringLiteral("ativo"), simNao(l.inteiro(QStringLiteral("INATIVO")) != 1)};
        r << o;
    }
}

// Keys, unique values, foreign keys with the key they point at and their
// rules, check rules with their condition, required columns.
void lerRestricoes(ConexaoBanco &c, Definicao &r)
{
    // One row per constraint, with its index segments. For a foreign key the row also has its
    // rules and the table and segments of the key it points at; the LEFT JOINs leave these null
    // for other kinds of constraint.
    for (const Linha &l : c.lerTodas(
             QStringLiteral(
                 "SELECT RC.RDB$CONSTRAINT_NAME AS K, RC.RDB$CONSTRAINT_TYPE AS TIPO, RC.RDB$RELATION_NAME AS T, "
                 "RC.RDB$INDEX_NAME AS I, %1 AS CAMPOS, "
                 "CASE WHEN RC.RDB$CONSTRAINT_TYPE = 'NOT NULL' THEN (SELECT FIRST 1 CC.RDB$TRIGGER_NAME FROM "
                 "  RDB$CHECK_CONSTRAINTS CC WHERE CC.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME) END AS COLUNA, "
                 "CASE WHEN RC.RDB$CONSTRAINT_TYPE = 'CHECK' THEN (SELECT FIRST 1 G.RDB$TRIGGER_SOURCE FROM "
                 "  RDB$CHECK_CONSTRAINTS CC JOIN RDB$TRIGGERS G ON G.RDB$TRIGGER_NAME = CC.RDB$TRIGGER_NAME "
                 "  WHERE CC.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME AND G.RDB$TRIGGER_TYPE = 1) END AS REGRA, "
                 "REF.RDB$UPDATE_RULE AS AO_ALTERAR, REF.RDB$DELETE_RULE AS AO_APAGAR, UQ.RDB$RELATION_NAME AS ALVO, "
                 "%2 AS CAMPOS_ALVO "
                 "FROM RDB$RELATION_CONSTRAINTS RC "
                 "LEFT JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
                 "LEFT JOIN RDB$RELATION_CONSTRAINTS UQ ON UQ.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ")
                 .arg(camposDoIndice("RC.RDB$INDEX_NAME"), camposDoIndice("UQ.RDB$INDEX_NAME")))) {
        // For NOT NULL the query takes the column from the constraint's row in
        // RDB$CHECK_CONSTRAINTS; for other kinds COLUNA is null and naColuna stays empty.
        const QString nome = t(l, "K"), tipo = t(l, "TIPO"), tabela = t(l, "T"), coluna = t(l, "COLUNA");
        const QString naColuna = coluna.isEmpty() ? QString() : tabela + QLatin1Char('.') + coluna;
        // A constraint with an engine-made name is named by its kind and place, e.g. "PRIMARY KEY
        // de T" or "NOT NULL de T.C". Unnamed constraints that come out alike are matched by
        // comparar's counts of equal keys.
        Objeto o{QStringLiteral("restrição"),
                 automatico(nome) ? QStringLiteral("%1 de %2").arg(tipo, naColuna.isEmpty() ? tabela : naColuna) : nome,
                 naColuna.isEmpty() ? QStringLiteral("tabela ") + tabela : QStringLiteral("coluna ") + naColuna,
                 {Parte{QStringLiteral("tipo"), tipo}}};
        const QString campos = t(l, "CAMPOS");
        // em is the column for NOT NULL, otherwise the table with the index segments, or the table
        // alone when the constraint has no index.
        o.partes << Parte{QStringLiteral("em"), !naColuna.isEmpty() ? naColuna
                                                : campos.isEmpty()  ? tabela
                                                                    : QStringLiteral("%1 (%2)").arg(tabela, campos)};
        // The index is named with engine-made names reduced to RDB$* or INTEG_*.
        if (const QString indice = t(l, "I"); !indice.isEmpty())
            o.partes << Parte{QStringLiteral("índice"), semAutomatico(indice)};
        if (tipo == QLatin1String("FOREIGN KEY"))
            o.partes << Parte{QStringLiteral("referência"), QStringLiteral("%1 (%2)").arg(t(l, "ALVO"), t(l, "CAMPOS_ALVO"))}
                     << Parte{QStringLiteral("ao alterar"), t(l, "AO_ALTERAR")}
                     << Parte{QStringLiteral("ao apagar"), t(l, "AO_APAGAR")};
        // The rule is the source of the constraint's trigger of type 1, as read by the query, and
        // is compared as source.
        if (tipo == QLatin1String("CHECK"))
            o.partes << Parte{QStringLiteral("regra"), t(l, "REGRA"), true};
        r << o;
    }
}

// A trigger with no table is a database trigger; its dono stays empty, so it is never hidden under
// a container.
void lerGatilhos(ConexaoBanco &c, Definicao &r)
{
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT RDB$TRIGGER_NAME AS G, RDB$RELATION_NAME AS T, RDB$TRIGGER_TYPE AS TIPO, "
             "COALESCE(RDB$TRIGGER_SEQUENCE, 0) AS SEQ, COALESCE(RDB$TRIGGER_INACTIVE, 0) AS INATIVO, "
             "RDB$TRIGGER_SOURCE AS F, RDB$ENGINE_NAME AS MOTOR, RDB$ENTRYPOINT AS ENTRADA "
             "FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))) {
        const QString tabela = t(l, "T");
        Objeto o{QStringLiteral("gatilho"), t(l, "G"), tabela.isEmpty() ? QString() : QStringLiteral("tabela ") + tabela,
                 {}};
        // posição is the trigger's sequence, 0 when none is kept; the body is compared as source.
        o.partes << Parte{QStringLiteral("tabela"), tabela.isEmpty() ? QStringLiteral("nenhuma (do banco)") : tabela}
                 << Parte{QStringLiteral("momento"), momento(l.inteiro(QStringLiteral("TIPO")))}
                 << Parte{QStringLiteral("posição"), t(l, "SEQ")}
                 << Parte{QStringLiteral("ativo"), simNao(l.inteiro(QStringLiteral("INATIVO")) != 1)}
                 << Parte{QStringLiteral("corpo"), t(l, "F"), true};
        partesExternas(o.partes, l);
        r << o;
    }
}

void lerGeradores(ConexaoBanco &c, Definicao &r)
{
    // The increment is 1 when the catalogue keeps none. The current value is not read, so how far
    // a sequence has run is never a difference.
    for (const Linha &l : c.lerTodas(
             QStringLiteral("SELECT RDB$GENERATOR_NAME AS G, COALESCE(RDB$GENERATOR_INCREMENT, 1) AS INCREMENTO "
                            "FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        r << Objeto{QStringLiteral("gerador"), t(l, "G"), {}, {Parte{QStringLiteral("incremento"), t(l, "INCREMENTO")}}};
}

// Procedures with their parameters, functions and packages.
void lerRotinas(ConexaoBanco &c, Definicao &r)
{
    // Procedure type 1 reads as selectable, 2 as executable, and any other type as its number.
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT RDB$PROCEDURE_NAME AS P, RDB$PACKAGE_NAME AS PAC, RDB$PROCEDURE_SOURCE AS F, "
             "COALESCE(RDB$PROCEDURE_TYPE, 0) AS TIPO, RDB$ENGINE_NAME AS MOTOR, RDB$ENTRYPOINT AS ENTRADA "
             "FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))) {
        const qint64 tipo = l.inteiro(QStringLiteral("TIPO"));
        const QString pacote = t(l, "PAC");
        Objeto o{QStringLiteral("procedimento"), comPacote(l, t(l, "P")),
                 pacote.isEmpty() ? QString() : QStringLiteral("pacote ") + pacote,
                 {Parte{QStringLiteral("tipo"), tipo == 1   ? QStringLiteral("selecionável")
                                                : tipo == 2 ? QStringLiteral("executável")
                                                            : t(l, "TIPO")},
                  Parte{QStringLiteral("corpo"), t(l, "F"), true}}};
        partesExternas(o.partes, l);
        r << o;
    }
    // A parameter is named PROCEDIMENTO.PARAMETRO, with the procedure (package included) as dono,
    // matching comparar's container key. SENTIDO 0 is input and any other value is output.
    for (const Linha &l : c.lerTodas(
             QStringLiteral("SELECT P.RDB$PROCEDURE_NAME AS P, P.RDB$PACKAGE_NAME AS PAC, P.RDB$PARAMETER_NAME AS N, "
                            "P.RDB$PARAMETER_TYPE AS SENTIDO, P.RDB$PARAMETER_NUMBER AS POSICAO, "
                            "P.RDB$FIELD_SOURCE AS DOMINIO, %1, COALESCE(P.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) AS NN, "
                            "COALESCE(P.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) AS PADRAO, "
                            "P.RDB$RELATION_NAME AS REL, P.RDB$FIELD_NAME AS CAMPO "
                            "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                            "WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0")
                 .arg(camposDoTipo(QStringLiteral("COALESCE(P.RDB$COLLATION_ID, F.RDB$COLLATION_ID)"))))) {
        const QString procedimento = comPacote(l, t(l, "P"));
        Objeto o{QStringLiteral("parâmetro"), procedimento + QLatin1Char('.') + t(l, "N"),
                 QStringLiteral("procedimento ") + procedimento,
                 {Parte{QStringLiteral("sentido"), l.inteiro(QStringLiteral("SENTIDO")) == 0 ? QStringLiteral("entrada")
                                                                                           : QStringLiteral("saída")},
                  Parte{QStringLiteral("posição"), t(l, "POSICAO")}}};
        partesDoCampo(o.partes, l);
        // A parameter whose type is taken from a table column names that column.
        if (const QString rel = t(l, "REL"); !rel.isEmpty())
            o.partes << Parte{QStringLiteral("tipo da coluna"), rel + QLatin1Char('.') + t(l, "CAMPO")};
        r << o;
    }
    // A function with a module is a library function, shown with its entry point; otherwise
    // partesExternas adds its engine, if it has one.
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT RDB$FUNCTION_NAME AS N, RDB$PACKAGE_NAME AS PAC, RDB$FUNCTION_SOURCE AS F, "
             "RDB$MODULE_NAME AS MODULO, RDB$ENTRYPOINT AS ENTRADA, RDB$ENGINE_NAME AS MOTOR "
             "FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))) {
        const QString pacote = t(l, "PAC");
        Objeto o{QStringLiteral("função"), comPacote(l, t(l, "N")),
                 pacote.isEmpty() ? QString() : QStringLiteral("pacote ") + pacote, {}};
        if (const QString corpo = t(l, "F"); !corpo.isEmpty())
            o.partes << Parte{QStringLiteral("corpo"), corpo, true};
        if (const QString modulo = t(l, "MODULO"); !modulo.isEmpty())
            o.partes << Parte{QStringLiteral("biblioteca"), QStringLiteral("%1 (%2)").arg(modulo, t(l, "ENTRADA"))};
        else
            partesExternas(o.partes, l);
        r << o;
    }
    // The package header and body are both compared as source; the package's routines are listed
    // separately, with the package as their dono.
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT RDB$PACKAGE_NAME AS N, RDB$PACKAGE_HEADER_SOURCE AS CABECALHO, RDB$PACKAGE_BODY_SOURCE AS F "
             "FROM RDB$PACKAGES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        r << Objeto{QStringLiteral("pacote"), t(l, "N"), {},
                    {Parte{QStringLiteral("cabeçalho"), t(l, "CABECALHO"), true},
                     Parte{QStringLiteral("corpo"), t(l, "F"), true}}};
}

// Domains, exceptions and blob filters.
void lerOutros(ConexaoBanco &c, Definicao &r)
{
    // Only domains not named RDB$ are read; the others come through the columns that use them.
    for (const Linha &l : c.lerTodas(
             QStringLiteral("SELECT F.RDB$FIELD_NAME AS N, %1, COALESCE(F.RDB$NULL_FLAG, 0) AS NN, "
                            "F.RDB$DEFAULT_SOURCE AS PADRAO, F.RDB$VALIDATION_SOURCE AS REGRA, "
                            "F.RDB$COMPUTED_SOURCE AS CALC FROM RDB$FIELDS F "
                            "WHERE COALESCE(F.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$FIELD_NAME NOT STARTING WITH 'RDB$'")
                 .arg(camposDoTipo(QStringLiteral("F.RDB$COLLATION_ID"))))) {
        Objeto o{QStringLiteral("domínio"), t(l, "N"), {}, {}};
        partesDoCampo(o.partes, l);
        if (const QString regra = t(l, "REGRA"); !regra.isEmpty())
            o.partes << Parte{QStringLiteral("regra"), regra, true};
        if (const QString calc = t(l, "CALC"); !calc.isEmpty())
            o.partes << Parte{QStringLiteral("calculado por"), calc, true};
        r << o;
    }
    // The message is read without trimming, so trailing blanks count as a difference.
    for (const Linha &l : c.lerTodas(QStringLiteral("SELECT RDB$EXCEPTION_NAME AS N, RDB$MESSAGE AS M FROM "
                                                    "RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        r << Objeto{QStringLiteral("exceção"), t(l, "N"), {},
                    {Parte{QStringLiteral("mensagem"), l.texto(QStringLiteral("M"))}}};
    for (const Linha &l : c.lerTodas(QStringLiteral(
             "SELECT RDB$FUNCTION_NAME AS N, RDB$MODULE_NAME AS MODULO, RDB$ENTRYPOINT AS ENTRADA, "
             "RDB$INPUT_SUB_TYPE AS DE, RDB$OUTPUT_SUB_TYPE AS PARA FROM RDB$FILTERS "
             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        r << Objeto{QStringLiteral("filtro"), t(l, "N"), {},
                    {Parte{QStringLiteral("biblioteca"), QStringLiteral("%1 (%2)").arg(t(l, "MODULO"), t(l, "ENTRADA"))},
                     Parte{QStringLiteral("subtipos"), QStringLiteral("%1 para %2").arg(t(l, "DE"), t(l, "PARA"))}}};
}

} // namespace

// The sort makes the order of reading irrelevant: objects go by kind order, then name, then whole
// key, so two reads of equal definitions give the same list in the same order.
Definicao ler(ConexaoBanco &c)
{
    Definicao r;
    lerTabelas(c, r);
    lerColunas(c, r);
    lerIndices(c, r);
    lerRestricoes(c, r);
    lerGatilhos(c, r);
    lerGeradores(c, r);
    lerRotinas(c, r);
    lerOutros(c, r);
    std::sort(r.begin(), r.end(), [](const Objeto &a, const Objeto &b) {
        const int oa = ordem(a.tipo), ob = ordem(b.tipo);
        if (oa != ob)
            return oa < ob;
        if (a.nome != b.nome)
            return a.nome < b.nome;
        return a.chave() < b.chave();
    });
    return r;
}

Definicao ler(const QString &banco)
{
    // The connection is opened and closed here; if a read throws, desconectar is not reached in
    // this function.
    ConexaoBanco c(QStringLiteral("DefinicaoBanco"), banco);
    c.conectar();
    Definicao r = ler(c);
    c.desconectar();
    return r;
}

// ------------------------------------------------------------ comparing

namespace {

// What holds other objects: when it is itself missing or extra, what it
// holds says no more.
bool contem(const QString &tipo)
{
    // The kinds that are dono of other objects: tables and views hold columns, indices,
    // constraints and triggers; columns hold NOT NULL constraints; procedures hold parameters;
    // packages hold routines.
    for (const char *t : {"tabela", "visão", "coluna", "procedimento", "pacote"})
        if (tipo == QString::fromUtf8(t))
            return true;
    return false;
}

} // namespace

Diferencas comparar(const Definicao &esperada, const Definicao &encontrada)
{
    // The objects one side has more times than the other.
    QHash<QString, int> contagem;
    // contagem first holds how many times each key is found. Each expected object then takes one
    // from its key's count, and an expected object whose count is used up is missing.
    for (const Objeto &o : encontrada)
        ++contagem[o.chave()];
    QList<const Objeto *> faltam, sobram;
    for (const Objeto &o : esperada) {
        int &n = contagem[o.chave()];
        if (n > 0)
            --n;
        else
            faltam << &o;
    }
    // What is left in contagem is the surplus for each key, and this pass takes that many found
    // objects as extra, the first ones in list order. For example, a key found twice and expected
    // once leaves 1, so one of the two is extra.
    for (const Objeto &o : encontrada) {
        int &n = contagem[o.chave()];
        if (n > 0) {
            --n;
            sobram << &o;
        }
    }
    QList<Diferencas::Item> itens;
    // A missing object and an extra one of the same kind and name are one object that differs;
    // each extra object is paired at most once.
    for (const Objeto *f : faltam) {
        const auto par = std::find_if(sobram.begin(), sobram.end(),
                                      [&](const Objeto *s) { return s->tipo == f->tipo && s->nome == f->nome; });
        if (par != sobram.end()) {
            itens << Diferencas::Item{f->tipo, f->nome, *f, **par};
            sobram.erase(par);
        } else {
            itens << Diferencas::Item{f->tipo, f->nome, *f, std::nullopt};
        }
    }
    for (const Objeto *s : sobram)
        itens << Diferencas::Item{s->tipo, s->nome, std::nullopt, *s};
    // inteiros holds the containers that are missing or extra as a whole, written as "kind name"
    // (e.g. "tabela T"), the same form the readers write in dono.
    QSet<QString> inteiros;
    for (const Diferencas::Item &i : itens)
        if (contem(i.tipo) && (!i.esperado || !i.encontrado))
            inteiros.insert(i.tipo + QLatin1Char(' ') + i.nome);
    Diferencas d;
    // An item whose holder is in inteiros is dropped, since "falta a tabela T" already covers its
    // columns, indices and triggers. A container that only differs does not hide what it holds.
    for (const Diferencas::Item &i : itens) {
        const Objeto &o = i.esperado ? *i.esperado : *i.encontrado;
        if (o.dono.isEmpty() || !inteiros.contains(o.dono))
            d.itens << i;
    }
    // The sort is stable, so items of the same kind and name keep the order built above: missing
    // or differing items before extra ones.
    std::stable_sort(d.itens.begin(), d.itens.end(), [](const Diferencas::Item &a, const Diferencas::Item &b) {
        const int oa = ordem(a.tipo), ob = ordem(b.tipo);
        return oa != ob ? oa < ob : a.nome < b.nome;
    });
    return d;
}

// Gives one line per item, in the order of itens; texto relies on that order.
QStringList Diferencas::descricoes() const
{
    QStringList r;
    for (const Item &i : itens) {
        if (!i.encontrado)
            r << QStringLiteral("falta ") + comArtigo(i.tipo, i.nome);
        else if (!i.esperado)
            r << QStringLiteral("tem a mais ") + comArtigo(i.tipo, i.nome);
        else
            r << comArtigo(i.tipo, i.nome) + QStringLiteral(" é diferente");
    }
    return r;
}

// For example, with 7 differences and maximo 3, the result is the first three joined by "; "
// followed by " e outras 4 diferença(s)".
QString Diferencas::resumo(int maximo) const
{
    const QStringList d = descricoes();
    QString r = d.mid(0, maximo).join(QStringLiteral("; "));
    if (d.size() > maximo)
        r += QStringLiteral(" e outras %1 diferença(s)").arg(d.size() - maximo);
    return r;
}

namespace {

// Returns the first part with that name, or null when the object has none.
const Parte *parte(const Objeto &o, const QString &nome)
{
    for (const Parte &p : o.partes)
        if (p.nome == nome)
            return &p;
    return nullptr;
}

} // namespace

QString Diferencas::texto() const
{
    const QStringList d = descricoes();
    QStringList r;
    for (int k = 0; k < itens.size(); ++k) {
        const Item &i = itens.at(k);
        QString l = d.at(k);
        // An object on one side only is shown whole, labelled with the side that has it.
        if (!i.encontrado || !i.esperado) {
            // The whole object, as the side that has it keeps it.
            const QString a = i.encontrado ? i.encontrado->atributos() : i.esperado->atributos();
            if (!a.isEmpty())
                l += QStringLiteral("\n  ") + (i.encontrado ? QStringLiteral("banco:") : QStringLiteral("definição:"))
                    + (a.startsWith(QLatin1Char('\n')) ? a : QLatin1Char(' ') + a);
        } else {
            // Each part that differs, with both sides.
            QStringList nomes;
            // Part names are taken in the order the definition lists them, followed by any that
            // only the database has.
            for (const Objeto *o : {&*i.esperado, &*i.encontrado})
                for (const Parte &p : o->partes)
                    if (!nomes.contains(p.nome))
                        nomes << p.nome;
            for (const QString &nome : nomes) {
                const Parte *e = parte(*i.esperado, nome), *b = parte(*i.encontrado, nome);
                // Parts that are equal once normalised are skipped, so only what made the keys
                // differ is shown; "nenhum" stands for a side that lacks the part.
                if (e && b && valorComparado(*e) == valorComparado(*b))
                    continue;
                l += rotulado(nome + QStringLiteral(" na definição"), e ? e->valor : QStringLiteral("nenhum"))
                    + rotulado(nome + QStringLiteral(" no banco"), b ? b->valor : QStringLiteral("nenhum"));
            }
        }
        r << l;
    }
    return r.join(QLatin1Char('\n'));
}

// Joins the .sql files of the :/definicao resource in name order, each headed by a comment naming
// the file and followed by a COMMIT statement. A file that cannot be opened raises ErroSistema.
QString textoDaDefinicao()
{
    QString r;
    QDir pasta(QStringLiteral(":/definicao"));
    for (const QString &nome : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(pasta.filePath(nome));
        if (!f.open(QIODevice::ReadOnly))
            throw ErroSistema(QStringLiteral("A definição do banco de dados (%1) não pôde ser lida.").arg(nome));
        r += QStringLiteral("-- %1\n").arg(nome) + QString::fromUtf8(f.readAll()) + QStringLiteral("\nCOMMIT;\n");
    }
    // r is empty only when the resource holds no .sql file, since every file adds at least its
    // heading.
    if (r.isEmpty())
        throw ErroSistema(QStringLiteral("A definição do banco de dados não está neste programa."));
    return r;
}

// The definition is built on the first call and kept for the whole run; a call that throws leaves
// it unbuilt, so the next call tries again.
const Definicao &desteSistema()
{
    static std::optional<Definicao> definicao;
    if (!definicao) {
        // The temporary folder and the database in it are removed when pasta goes out of scope,
        // after ler(arquivo) has closed its connection.
        QTemporaryDir pasta;
        if (!pasta.isValid())
            throw ErroSistema(QStringLiteral("Não foi possível criar uma pasta temporária para conferir a definição "
                                             "do banco de dados: %1")
                                  .arg(pasta.errorString()));
        const QString arquivo = pasta.filePath(QStringLiteral("definicao.fdb"));
        // The expected side is read from a real database made from the SQL, so both sides of
        // comparar come from the same catalogue queries and from the engine's own stored form of
        // each object.
        Backup::criarBanco(arquivo, textoDaDefinicao(), {TDM::usuario(), TDM::senha()});
        definicao = ler(arquivo);
    }
    return *definicao;
}

} // namespace DefinicaoBanco
