// SPDX-License-Identifier: MIT
// Build tool: turns the Markdown manual into the PDF that "Help Contents" opens
// and the same manual as one HTML file that shows its figures from "figures/".
//   orv_makehelp IN.md FIGURES OUT.pdf OUT.html
// FIGURES is the folder of the figures' PNGs, or "-" to leave the figures out
// (a build without an X server to make them).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Figure {
    int position, length;
    QTextImageFormat format;
};

// Every picture of the document, found before any is changed.
std::vector<Figure> Figures(const QTextDocument& doc)
{
    std::vector<Figure> found;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid() && f.charFormat().isImageFormat())
                found.push_back({f.position(), f.length(), f.charFormat().toImageFormat()});
        }
    return found;
}

// Loads each figure into the document, no wider than `maxWidth`; with no
// folder the figures are taken out. False when a figure cannot be read.
bool PlaceFigures(QTextDocument& doc, const QString& folder, double maxWidth)
{
    std::vector<Figure> figures = Figures(doc);
    for (auto f = figures.rbegin(); f != figures.rend(); ++f) {
        QTextCursor cursor(&doc);
        cursor.setPosition(f->position);
        cursor.setPosition(f->position + f->length, QTextCursor::KeepAnchor);
        if (folder.isEmpty()) {
            cursor.removeSelectedText();
            continue;
        }
        const QString name = f->format.name();
        const QString file = QDir(folder).filePath(QFileInfo(name).fileName());
        QImage image(file);
        if (image.isNull()) {
            std::fprintf(stderr, "orv_makehelp: cannot read the figure %s\n", qPrintable(file));
            return false;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        const double width = std::min(double(image.width()), maxWidth);
        f->format.setWidth(width);
        f->format.setHeight(width * image.height() / image.width());
        cursor.setCharFormat(f->format);
    }
    return true;
}

QString ReadText(const char* path)
{
    QFile in(QString::fromLocal8Bit(path));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "orv_makehelp: cannot read %s\n", path);
        std::exit(1);
    }
    return QString::fromUtf8(in.readAll());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: orv_makehelp IN.md FIGURES|- OUT.pdf OUT.html\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString markdown = ReadText(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]) == "-" ? QString() : QString::fromLocal8Bit(argv[2]);

    QPdfWriter pdf(QString::fromLocal8Bit(argv[3]));
    pdf.setTitle("Orvandel user manual");
    pdf.setCreator("Orvandel");
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    {
        QTextDocument doc;
        doc.setMarkdown(markdown);
        // print() lays the document out at the screen's resolution, the page's
        // width scaled to it: figures fit that width, and keep their pixels.
        const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
        const double text = pdf.pageLayout().paintRect(QPageLayout::Inch).width() * dpi - 2 * doc.documentMargin();
        if (!PlaceFigures(doc, folder, text - 2))
            return 1;
        doc.print(&pdf);
    }

    QTextDocument doc;
    doc.setMarkdown(markdown);
    if (!PlaceFigures(doc, folder, 960))
        return 1;
    doc.setMetaInformation(QTextDocument::DocumentTitle, "Orvandel user manual");
    QFile html(QString::fromLocal8Bit(argv[4]));
    // Qt writes every block with zero margins and a small font; a browser's own
    // spacing and a page-wide column read better.
    QString page = doc.toHtml();
    page.remove(QRegularExpression(" style=\" margin-top:[^\"]*\""));
    page.replace(QRegularExpression("<body style=\"[^\"]*\">"), "<body>");
    page.replace("</style>", "body { font-family: sans-serif; max-width: 62em; margin: 1em auto; padding: 0 1em; "
                             "line-height: 1.4; }\nimg { max-width: 100%; height: auto; }\n"
                             "pre { background: #f4f4f4; padding: 0.5em; }\n</style>");
    if (!html.open(QIODevice::WriteOnly | QIODevice::Truncate) || html.write(page.toUtf8()) < 0) {
        std::fprintf(stderr, "orv_makehelp: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
