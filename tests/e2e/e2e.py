#!/usr/bin/python3
"""The whole program, from its first start to its restart, driven with keys and clicks on a
private X display: a vehicle with its municipality, activities due by date and by km, one marked
done with its next occurrence, a fuel record with its odometer reading, a cost from an activity,
a wear part, the deadline views, the vehicle sheet in five formats, compaction in setup mode and a
second start over the same data. Results are read from the database file and the written files.

    e2e.py --program build/program --work build/e2e/C --sources .

On a failure the screen and the program's output are left in the work folder."""
import argparse
import datetime
import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
from desktop import Failure, wait_for  # noqa: E402

PLATE = "AB123CD"
OTHER = "ZZ999ZZ"
# Longer than its box on the sheet: the printed sheet wraps it, every word kept.
MODEL_TEXT = ("Panda 1.2 Easy con pneumatici 215/70 R15 98T, climatizzatore, radio DAB con Bluetooth, sensori di "
              "parcheggio posteriori, cerchi in lega da 15 pollici, barre al tetto, sedile posteriore frazionato, "
              "fendinebbia e specchietti elettrici riscaldabili")


class Run:
    def __init__(self, args):
        self.work = os.path.abspath(args.work)
        self.sources = os.path.abspath(args.sources)
        if os.path.exists(self.work):
            shutil.rmtree(self.work)
        os.makedirs(self.work)
        # A copy of the program folder of its own: the error log, Report and Temp are written
        # beside the executable, and two runs side by side must not share them.
        self.folder = os.path.join(self.work, "program")
        shutil.copytree(os.path.abspath(args.program), self.folder, symlinks=True,
                        ignore=shutil.ignore_patterns("Report", "Temp", "*.log"))
        self.exe = os.path.join(self.folder, "Veltranova")
        self.d = desktop.Desktop(self.work)
        self.db_path = os.path.join(self.work, "home", ".local", "share", "Veltranova", "Veltranova.db")
        self.opened = os.path.join(self.work, "opened.txt")
        self.program = None

    # --- the program ---
    def start_program(self, *args):
        self.program = self.d.launch(self.exe, args)

    def main_window(self):
        return self.d.find("frame", "Veltranova v", contains=True, timeout=40)

    def wait_exit(self, what, timeout=20):
        try:
            code = self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(what + ": the program did not end")
        if code != 0:
            raise Failure(f"{what}: the program ended with code {code}")

    # --- the database, read as a second program reads it ---
    def rows(self, sql, *params):
        con = sqlite3.connect(f"file:{self.db_path}?mode=ro", uri=True, timeout=5)
        try:
            con.row_factory = sqlite3.Row
            return [dict(r) for r in con.execute(sql, params)]
        finally:
            con.close()

    def wait_rows(self, what, sql, *params, count=1, timeout=15):
        """Polls until the query answers `count` rows; returns them."""

        def probe():
            r = self.rows(sql, *params)
            return r if len(r) == count else None

        try:
            return wait_for(what, probe, timeout)
        except Failure:
            raise Failure(f"{what}: expected {count} row(s) of {sql!r}, found {self.rows(sql, *params)}")

    # --- menus, by their mnemonic and the arrow keys ---
    def menu(self, title, mnemonic, entry, sub=None):
        """Opens a menu of the menu bar with Alt+letter (the first entry lights up), or with a click
        on its title when it has no mnemonic, and moves down to the entry, counting the enabled
        entries above it, then presses Return. With `sub` the entry is a submenu: the right arrow
        key opens it and `sub` is picked in it the same way."""
        d = self.d
        bar = d.find("menu item", title)
        entries = []

        def walk(acc):
            for c in acc:
                if c is None:
                    continue
                if c.getRoleName() == "menu item":
                    entries.append(desktop.Node(c))
                else:
                    walk(c)

        walk(bar.acc)
        enabled = [e.name for e in entries if e.enabled()]
        if entry not in enabled:
            raise Failure(f"the menu {title!r} has no enabled entry {entry!r}: {enabled}")
        inner = []
        if sub:
            walk_from = next(e for e in entries if e.name == entry)
            entries.clear()
            walk(walk_from.acc)
            inner = [e.name for e in entries if e.enabled()]
            if sub not in inner:
                raise Failure(f"the submenu {entry!r} has no enabled entry {sub!r}: {inner}")
        if mnemonic:
            d.focus_window_of(bar)
            d.popup(lambda: d.key("alt+" + mnemonic), "the menu " + title)
            downs = enabled.index(entry)
        else:
            d.popup(lambda: d.click(bar), "the menu " + title)
            downs = enabled.index(entry) + 1
        if not sub:
            d.key(*["Down"] * downs, "Return")
            return
        d.key(*["Down"] * downs)
        d.popup(lambda: d.key("Right"), "the submenu " + entry)
        d.key(*["Down"] * inner.index(sub), "Return")


def check(condition, message):
    if not condition:
        raise Failure(message)


# --- the steps ---

def first_start(r):
    r.start_program()
    win = r.main_window()
    check(os.path.exists(r.db_path), "the first start made no database in the user's data folder")
    check(r.rows("SELECT COUNT(*) AS n FROM Veicoli")[0]["n"] == 0, "a first start found vehicles")
    r.d.find("label", "Veicoli: 0")
    return win


def new_vehicle(r):
    d = r.d
    d.click(d.find("list item", desc="Prepara la scheda per inserire un nuovo veicolo"))
    d.fill(d.box_beside("Targa"), PLATE)
    d.fill(d.box_beside("Marca"), "Fiat")
    d.fill(d.box_beside("Modello"), "Panda")
    d.fill(d.box_beside("Descrizione modello"), MODEL_TEXT)
    d.click(d.find("page tab", "Proprietà e uso"))
    # Amounts and numbers are Italian whatever the desktop's locale: a point groups thousands.
    d.fill(d.box_beside("Costo acquisto"), "15.000,50")
    d.fill(d.box_beside("Consumo medio (Km/l)"), "6,5")
    # The municipality picker: "**Filtra", the first letters, then the first municipality found.
    box = d.box_beside("Località immatricolazione")
    bx, by, bw, bh = box.extents()
    picker = wait_for("the municipality picker", lambda: next(
        (c for c in d.find_all("check box") if c.extents()[0] >= bx + bw - 2 and by <= c.centre()[1] <= by + bh),
        None), 5)
    d.popup(lambda: d.click(picker), "the municipality menu")
    d.key("Down", "Return")
    d.popup(lambda: check(d.input("roma", title="Filtra comuni") == "", "the filter box proposed a text"),
            "the municipalities found")
    d.key("Down", "Down", "Return")
    wait_for("the municipality in its box", lambda: box.text() == "Roma (RM)", 5)
    d.click(d.find("list item", desc="Salva i dati del veicolo nella scheda"))
    v = r.wait_rows("the saved vehicle", "SELECT * FROM Veicoli WHERE Targa = ?", PLATE)[0]
    check(v["Marca"] == "Fiat" and v["Modello"] == "Panda", f"make and model stored as {v['Marca']!r}, {v['Modello']!r}")
    check(v["Descrizione_modello"] == MODEL_TEXT, f"the model's description stored as {v['Descrizione_modello']!r}")
    check(v["Località_Immatricolazione"] == "Roma (RM)", f"municipality stored as {v['Località_Immatricolazione']!r}")
    check(abs(v["CostoAcquisto"] - 15000.5) < 1e-6, f"'15.000,50' stored as {v['CostoAcquisto']!r}")
    check(abs(v["ConsumoMedio"] - 6.5) < 1e-6, f"'6,5' stored as {v['ConsumoMedio']!r}")
    d.find("label", "Veicoli: 1")


def activity(r, name, kind, amount, km=None, by_date=False, periodic=None):
    d = r.d
    d.click(d.button("Nuova"))
    d.fill(d.box_beside("Attività"), name)
    d.fill(d.box_beside("Tipo"), kind)
    d.fill(d.box_beside("Importo"), amount)
    if km is not None:
        d.fill(d.box_beside("Km alla scadenza"), km)
    if periodic:
        d.click(d.button("Periodica"))
        d.fill(d.box_beside("Ogni Km"), periodic[0])
        d.fill(d.box_beside("Ogni mesi"), periodic[1])
    if by_date:
        # A date typed the short way, clicked into the year part of the picker's "dd/mm/yyyy": the
        # whole date is taken, and typing it ticks "Usa data".
        picker = d.find("spin button")
        x, y, w, h = picker.extents()
        d.click((x + w - 45, y + h // 2))
        d.type(by_date)
        d.key("Tab")
    if km is not None:
        d.click(d.button("Usa Km"))
    d.click(d.button("Salva"))
    return r.wait_rows("the saved activity " + name,
                       "SELECT a.*, t.Attivita, t.Tipo FROM [Attivita Programmate] a "
                       "JOIN TipiAttivita t ON t.ID = a.IDTipoAttivita WHERE t.Attivita = ? ORDER BY a.IDAttivitaProgrammata",
                       name)[0]


def activities(r):
    d = r.d
    d.click(d.find("page tab", "Attività"))
    today = datetime.date.today()
    a_year_back = today.replace(year=today.year - 1, day=min(today.day, 28))
    typed = f"{a_year_back.day}/{a_year_back.month}/{a_year_back.year % 100:02d}"
    a = activity(r, "Revisione", "Legale", "66,80", by_date=typed)
    due = datetime.date.fromisoformat(a["DataScadenza"][:10])
    check(due == a_year_back, f"the date typed as {typed} stored as {due}")
    check(a["UsaData"] == -1 and a["UsaKm"] == 0, f"by date: UsaData {a['UsaData']}, UsaKm {a['UsaKm']}")
    check(abs(a["Importo"] - 66.8) < 1e-9, f"'66,80' stored as {a['Importo']!r}")
    b = activity(r, "Cambio olio", "Motore", "45,50", km="900", periodic=("10.000", "12"))
    check(b["KMScadenza"] == 900 and b["UsaKm"] == -1 and b["Periodica"] == -1 and b["OgniKm"] == 10000
          and b["OgniMesi"] == 12, f"the periodic activity stored as {b}")


def mark_done(r):
    d = r.d
    d.click(d.find("table cell", "Cambio olio"))
    d.click(d.button(desc="Imposta la corrente attività come svolta (eseguita)"))
    said = d.answer("Sì", "Attività svolta")
    check("Cambio olio" in said, "the question names another activity: " + said)
    r.wait_rows("the activity marked done", "SELECT 1 FROM [Attivita Programmate] WHERE KMScadenza = 900 AND Controllata = -1")
    # The next occurrence, prepared in the editor, is stored by Salva.
    said = d.answer("Sì")
    check("10000" in said and "12" in said, "the next occurrence question: " + said)
    d.click(d.button("Salva"))
    nxt = r.wait_rows("the next occurrence", "SELECT * FROM [Attivita Programmate] WHERE KMScadenza = 10900")[0]
    check(nxt["Controllata"] == 0 and nxt["Periodica"] == -1, f"the next occurrence stored as {nxt}")
    today = datetime.date.today()
    due = datetime.date.fromisoformat(nxt["DataScadenza"])
    check(due.year == today.year + 1, f"the next occurrence is due on {due}, not twelve months on")
    # Due by km once the odometer says 1000.
    c = activity(r, "Cinghia distribuzione", "Motore", "1.234,56", km="1.050")
    check(c["KMScadenza"] == 1050 and abs(c["Importo"] - 1234.56) < 1e-9, f"'1.050' km and '1.234,56' stored as {c}")


def new_record(r, tab, boxes):
    """A record editor's New on its tab, then each box by its caption."""
    d = r.d
    d.click(d.find("page tab", tab))
    d.click(d.button("Nuova"))
    for caption, text in boxes:
        d.fill(d.box_beside(caption), text)


def fuel_record(r):
    d = r.d
    # Both typed the Italian way, with a decimal comma: the quantity must keep its decimals.
    new_record(r, "Schede carburante", [("Quantità", "40,5"), ("Prezzo unitario", "1,80")])
    wait_for("the automatic total", lambda: d.box_beside("Totale").text() == "72,9", 5)
    for caption, text in (("Km", "1.000"), ("Carburante", "Gasolio"), ("Distributore", "Stazione Nord")):
        d.fill(d.box_beside(caption), text)
    d.click(d.button("Salva"))
    said = d.answer("Sì")
    check("1000" in said, "the odometer question: " + said)
    f = r.wait_rows("the fuel record", "SELECT * FROM SchedeCarburante")[0]
    check(abs(f["Quantita"] - 40.5) < 1e-6 and abs(f["PrezzoUnitario"] - 1.8) < 1e-9 and abs(f["Totale"] - 72.9) < 1e-9,
          f"the fuel record stored as {f}")
    check(f["Km"] == 1000 and f["Carburante"] == "Gasolio" and f["Supplier"] == "Stazione Nord",
          f"the fuel record stored as {f}")
    k = r.wait_rows("the odometer reading", "SELECT * FROM RilevamentiKM")[0]
    check(k["KMRilevati"] == 1000 and k["Data"] == f["DataRifornimento"], f"the odometer reading stored as {k}")


def cost_from_activity(r):
    d = r.d
    d.click(d.find("page tab", "Attività"))
    d.click(d.find("table cell", "Revisione"))
    d.click(d.button(desc="Crea un costo basato sulla corrente attività"))
    said = d.answer("Sì")
    check("Revisione" in said, "the cost question: " + said)
    proposed_date = d.input(title="Data")
    d.input("Revisione biennale", title="Descrizione")
    check(d.input(title="Tipo costo") == "Manutenzione", "the cost type proposed")
    check(d.input(title="Importo") == "66,8", "the amount proposed is not the activity's")
    d.input("1.000", title="Km")
    c = r.wait_rows("the cost", "SELECT * FROM Costi")[0]
    check(c["Descrizione"] == "Revisione biennale" and c["TipoCosto"] == "Manutenzione" and abs(c["Importo"] - 66.8) < 1e-9
          and c["Km"] == 1000, f"the cost stored as {c}")
    day, month, year = proposed_date.split("/")
    check(c["Data"] == f"{year}-{month}-{day}", f"the cost's date {c['Data']} is not the one proposed, {proposed_date}")


def wear_part(r):
    new_record(r, "Usura", [("Descrizione parte", "Pneumatici anteriori"), ("Km inizio", "1.000"), ("Km fine", "41.000")])
    r.d.click(r.d.button("Salva"))
    p = r.wait_rows("the wear part", "SELECT * FROM PartiUsura")[0]
    check(p["Descrizione"] == "Pneumatici anteriori", f"the wear part stored as {p}")
    k = r.wait_rows("its reading", "SELECT * FROM PartiUsuraRilevamenti")[0]
    check(k["IDParte"] == p["IDParte"] and k["KMInizio"] == 1000 and k["KMFine"] == 41000, f"the reading stored as {k}")


def deadline_cells(r):
    return {c.name for c in r.d.find_all("table cell")}


def deadlines(r):
    d = r.d
    r.menu("Scadenze", "s", "Visualizza")
    d.find("page tab list", "Scadenze")
    cells = wait_for("the deadlines", lambda: (lambda c: c if {"Revisione", "Cinghia distribuzione"} <= c else None)(
        deadline_cells(r)), 10)
    # Done, and not yet due: neither is listed.
    check("Cambio olio" not in cells, "a deadline lists the oil change, done and next due at 10900 km")
    r.menu("Scadenze", "s", "Visualizza tutte")
    wait_for("every vehicle's deadlines with their plates",
             lambda: {PLATE, "Revisione"} <= deadline_cells(r), 10)
    # A row opens its activity in the activity editor.
    d.click(d.find("table cell", "Cinghia distribuzione"))
    d.find("page tab list", "Attività")
    wait_for("the deadline's activity in the editor", lambda: d.box_beside("Km alla scadenza").text() == "1050", 10)
    check(d.box_beside("Attività").text() == "Cinghia distribuzione", "a deadline row opened another activity")


def ink_margins(r, node):
    """The blank pixels left and right of the text a cell shows, read off the screen: a text cut to
    fit its column fills the cell up to its margins."""
    from PIL import ImageGrab

    x, y, w, h = node.extents()
    cell = ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=r.d.display).convert("RGB")
    background = max(cell.getcolors(w * h), key=lambda c: c[0])[1]
    # Ink: far from the background (the light grey grid lines are not).
    inked = [cx for cx in range(1, w - 1) for cy in range(1, h - 1)
             if max(abs(a - b) for a, b in zip(cell.getpixel((cx, cy)), background)) > 80]
    if not inked:
        raise Failure(f"no text seen in the cell {node.name!r} at {x},{y} {w}x{h}")
    return min(inked), w - 1 - max(inked)


def list_columns(r):
    # The periodic activity's next occurrence is due at 10900 km: five digits, in a column built
    # 40 px wide, and a caption longer than that. Both show whole, with the cell's margins beside.
    d = r.d
    d.click(d.find("page tab", "Attività"))
    for role, name in (("table cell", "10900"), ("table column header", "Km scadenza")):
        node = d.find(role, name)
        left, right = ink_margins(r, node)
        check(left + right >= 12, f"{name!r} is cut in its column: {left} and {right} px blank beside it, "
                                  f"{node.extents()[2]} px wide")


def readers(r, name):
    return os.path.join(r.sources, "tests", "export", name)


def tool(*cmd):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
    if p.returncode != 0:
        raise Failure(f"{cmd[0]} refused the file: {p.stdout.decode(errors='replace')}")
    return p.stdout.decode("utf-8", errors="replace")


def export_sheet(r):
    d = r.d
    report = os.path.join(r.folder, "Report")
    formats = [("Esporta in Excel", "xls"), ("Esporta in HTML", "html"), ("Esporta in PDF", "pdf"),
               ("Esporta in TIFF", "tif"), ("Esporta in Word", "rtf")]
    for entry, ext in formats:
        path = os.path.join(report, f"{PLATE}.{ext}")
        r.menu("Export", "x", entry)
        wait_for(f"{path} to be written", lambda: os.path.exists(path) and os.path.getsize(path) > 0, 30)
        # The Report folder is handed to the desktop to open.
        wait_for("the Report folder handed to the desktop", lambda: os.path.exists(r.opened) and report in open(r.opened).read(), 10)
        os.remove(r.opened)
    base = os.path.join(report, PLATE)

    text = tool("pdftotext", "-layout", base + ".pdf", "-")
    # The amounts, distances and dates in their Italian forms whatever the desktop's locale.
    for word in (PLATE, "Revisione", "Gasolio", "Pneumatici anteriori", "Revisione biennale", "66,80", "72,90",
                 "41.000", "1.050", "1.234,56"):
        check(word in text, f"the PDF sheet lacks {word!r}")
    check(" ".join(MODEL_TEXT.split()) in " ".join(text.split()), "the PDF sheet cuts the model's description:\n" + text)
    check("Pages:" in tool("pdfinfo", base + ".pdf"), "pdfinfo read no pages")

    info = tool("tiffinfo", base + ".tif")
    check("Image Width" in info, "tiffinfo found no image")
    from PIL import Image
    with Image.open(base + ".tif") as im:
        im.seek(0)
        lo, hi = im.convert("L").getextrema()
        check(hi - lo > 100, "the first TIFF page is blank")

    book = json.loads(tool("/usr/bin/python3", readers(r, "read_xls.py"), base + ".xls"))
    cells = [c for s in book["sheets"] for c in s["cells"]]
    texts = {c["value"] for c in cells if c["type"] == "text"}
    check(PLATE in texts or any(PLATE in t for t in texts), "the workbook lacks the plate")
    numbers = [c["value"] for c in cells if c["type"] == "number"]
    check(any(abs(n - 72.9) < 1e-9 for n in numbers), f"the workbook lacks the fuel total 72.9 as a number: {numbers}")

    elements = json.loads(tool("/usr/bin/python3", readers(r, "read_html.py"), base + ".html"))
    shown = " ".join(e["text"] for e in elements)
    for word in (PLATE, "Revisione", "Gasolio"):
        check(word in shown, f"the web page lacks {word!r}")

    with open(base + ".rtf", "rb") as f:
        check(f.read(5) == b"{\\rtf", "the Word file does not start as RTF")
    # unrtf writes the pictures it meets into the current folder.
    rtf = subprocess.run(["unrtf", "--text", base + ".rtf"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60,
                         cwd=r.work)
    check(rtf.returncode == 0, "unrtf refused the Word file: " + rtf.stderr.decode(errors="replace"))
    words = rtf.stdout.decode("windows-1252", errors="replace")
    for word in (PLATE, "Revisione", "Gasolio"):
        check(word in words, f"the Word file lacks {word!r}")


def every_vehicle(r):
    d = r.d
    # A second vehicle, the first one's copy under another plate.
    d.click(d.find("list item", desc="Crea un nuovo veicolo con i dati del veicolo corrente"))
    check(PLATE in d.answer("Sì"), "the duplicate question names another vehicle")
    d.input(OTHER)
    v = r.wait_rows("the duplicate", "SELECT * FROM Veicoli WHERE Targa = ?", OTHER)[0]
    check(v["Modello"] == "Panda" and v["Località_Immatricolazione"] == "Roma (RM)" and abs(v["CostoAcquisto"] - 15000.5) < 1e-6,
          f"the duplicate stored as {v}")

    # Every vehicle's sheet, one file each, each with its own records only.
    report = os.path.join(r.folder, "Report")
    for f in os.listdir(report):
        os.remove(os.path.join(report, f))
    r.menu("Export", "x", "Esporta tutti i veicoli")
    r.menu("Export", "x", "Esporta in PDF")
    paths = [os.path.join(report, p + ".pdf") for p in (PLATE, OTHER)]
    wait_for("a sheet for each vehicle", lambda: all(os.path.exists(p) and os.path.getsize(p) > 0 for p in paths), 30)
    wait_for("the Report folder handed to the desktop", lambda: os.path.exists(r.opened), 10)
    mine, copy = (tool("pdftotext", "-layout", p, "-") for p in paths)
    check("Revisione biennale" in mine and OTHER not in mine, "the first vehicle's sheet")
    check(OTHER in copy and "Revisione biennale" not in copy and "Panda" in copy, "the copy's sheet has not its own records")
    r.menu("Export", "x", "Esporta tutti i veicoli")

    # Deleting the copy, the current vehicle now, leaves the first one whole.
    d.click(d.find("list item", desc="Elimina il veicolo corrente con tutti i suoi dati"))
    check(OTHER in d.answer("Sì"), "the delete question names another vehicle")
    r.wait_rows("the deleted vehicle gone", "SELECT Targa FROM Veicoli", count=1)
    check(r.rows("SELECT Targa FROM Veicoli")[0]["Targa"] == PLATE, "the wrong vehicle was deleted")


def leave(r):
    r.d.focus_window_of(r.main_window())
    r.d.key("ctrl+u")
    r.wait_exit("Uscita (Ctrl+U)")


def compaction(r):
    # Free pages for the compaction to give back: a table filled and dropped, by another program
    # while Veltranova is not running.
    con = sqlite3.connect(r.db_path)
    con.execute("CREATE TABLE Zavorra (x BLOB)")
    con.executemany("INSERT INTO Zavorra VALUES (zeroblob(4096))", [()] * 500)
    con.commit()
    con.execute("DROP TABLE Zavorra")
    con.commit()
    free = con.execute("PRAGMA freelist_count").fetchone()[0]
    con.close()
    check(free > 400, "the dropped table left no free pages")
    before = os.path.getsize(r.db_path)

    r.start_program("-setup")
    d = r.d
    d.click(d.find("page tab", "Database", timeout=40))
    d.click(d.button("Compatta e ripara il database"))
    d.answer("Sì", "Richiesta compressione archivi")

    def compacted():
        con = sqlite3.connect(f"file:{r.db_path}?mode=ro", uri=True, timeout=5)
        try:
            return con.execute("PRAGMA freelist_count").fetchone()[0] == 0
        finally:
            con.close()

    wait_for("the compaction", compacted, 30)
    check(os.path.getsize(r.db_path) < before - 400 * 4096 // 2, "the compacted file did not shrink")
    check(r.rows("PRAGMA integrity_check")[0]["integrity_check"] == "ok", "the compacted database is damaged")
    # Leaving the panel in setup mode ends the program.
    r.menu("Navigazione", None, "Uscita")
    r.wait_exit("leaving setup mode")


def restart(r):
    r.start_program()
    r.main_window()
    d = r.d
    # One instance per user: a second start says so and ends, the first goes on.
    second = d.launch(r.exe, log="second.log")
    d.find("label", "Il software è già attivo su questo computer!", timeout=20)
    try:
        code = second.wait(20)
    except subprocess.TimeoutExpired:
        raise Failure("a second start did not end")
    check(code == 0, f"a second start ended with code {code}")
    check(r.program.poll() is None, "the first instance ended with the second")
    d.find("label", "Veicoli: 1")
    d.click(d.find("list item", desc=f"targa {PLATE}", contains=True))
    wait_for("the vehicle loaded again", lambda: d.box_beside("Targa").text() == PLATE, 15)
    check(d.box_beside("Modello").text() == "Panda", "the model after a restart")
    for table, n in (("[Attivita Programmate]", 4), ("SchedeCarburante", 1), ("RilevamentiKM", 1), ("Costi", 1),
                     ("PartiUsura", 1), ("PartiUsuraRilevamenti", 1)):
        got = r.rows(f"SELECT COUNT(*) AS n FROM {table}")[0]["n"]
        check(got == n, f"{table} holds {got} rows after the restart, not {n}")
    d.click(d.find("page tab", "Costi"))
    d.find("table cell", "Revisione biennale")
    leave(r)


def reference(r):
    r.start_program()
    r.main_window()
    d = r.d
    # The cadastral codes, searched by name and province together with Enter.
    r.menu("Archivetta", "a", "Codici catastali")
    d.fill(d.box_beside("Comune"), "Roma")
    d.fill(d.box_beside("Provincia"), "RM")
    d.key("Return")
    wait_for("Rome's cadastral code in the results", lambda: "H501" in {c.name for c in d.find_all("table cell")}, 15)
    others = {c.name for c in d.find_all("table cell")} & {"RA", "FC", "VT", "MN"}
    check(not others, f"a search in the province RM found municipalities of {others}")
    # The tax code of a man born in Rome on 1/1/1980 (the date the tool proposes), and its check.
    r.menu("Archivetta", "a", "Codice fiscale")
    d.find("label", "Cognome")
    d.fill(d.box_beside("Cognome"), "Rossi")
    d.fill(d.box_beside("Nome"), "Mario")
    d.fill(d.box_beside("Luogo di nascita"), "Roma (RM)")
    d.key("Escape")  # the list of places that match what is typed
    d.click(d.button("Calcola"))
    code = d.box_beside("Codice fiscale")
    wait_for("the computed tax code", lambda: code.text() == "RSSMRA80A01H501U", 10)
    d.fill(d.box_beside("Codice"), "RSSMRA80A01H501U")
    d.click(d.button("Verifica"))
    said = wait_for("the check of the code",
                    lambda: next((l.name for l in d.find_all("label") if l.name.startswith("Codice valido")), None), 10)
    check("01/01/1980" in said and "Roma" in said, "the check of the code reads back " + said)
    leave(r)


def language(r):
    # The language chosen from the menu is the one of the next start too.
    r.start_program()
    r.main_window()
    d = r.d
    r.menu("Navigazione", "n", "Lingua", sub="English")
    # The captions change at once, and so do the texts the program composes (the vehicle bar).
    d.find("menu item", "Navigation")
    d.find("page tab", "Vehicle")
    d.find("label", "Vehicle management")
    leave(r)
    r.start_program()
    r.main_window()
    d.find("label", "Vehicles: 1", timeout=20)
    d.find("label", "Vehicle management")
    leave(r)


STEPS = [first_start, new_vehicle, activities, mark_done, fuel_record, cost_from_activity, wear_part, deadlines,
         list_columns, export_sheet, every_vehicle, leave, compaction, restart, reference, language]


def check_locale():
    """A run meant for a locale that the machine lacks would run under C without a word."""
    import locale

    wanted = os.environ.get("LC_ALL", "")
    try:
        locale.setlocale(locale.LC_ALL, "")
    except locale.Error:
        raise Failure(f"the locale {wanted} is not installed (scripts/setup.sh generates it_IT.UTF-8)")


def fake_opener(r):
    """An xdg-open that notes what the program asked the desktop to open."""
    bindir = os.path.join(r.work, "bin")
    os.makedirs(bindir)
    path = os.path.join(bindir, "xdg-open")
    with open(path, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{r.opened}'\n")
    os.chmod(path, 0o755)
    return bindir


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--sources", required=True)
    args = ap.parse_args()
    r = Run(args)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(3))
    started = time.monotonic()
    step = "setting up"
    try:
        check_locale()
        r.d.start()
        r.d.env["PATH"] = fake_opener(r) + os.pathsep + r.d.env["PATH"]
        for fn in STEPS:
            step = fn.__name__
            t = time.monotonic()
            fn(r)
            print(f"ok   {step} ({time.monotonic() - t:.1f} s)", flush=True)
        print(f"passed in {time.monotonic() - started:.0f} s under LC_ALL={os.environ.get('LC_ALL', '')}")
        return 0
    except BaseException as e:  # noqa: B902 - a timeout's SystemExit is a failure too
        shot = os.path.join(r.work, "failure.png")
        try:
            r.d.screenshot(shot)
        except Exception:
            pass
        print(f"FAIL {step}: {e}", flush=True)
        if not isinstance(e, Failure):
            traceback.print_exc()
        print(f"     screen: {shot}\n     program output: {os.path.join(r.work, 'program.log')}", flush=True)
        log = os.path.join(r.work, "program.log")
        if os.path.exists(log):
            sys.stdout.write(open(log, errors="replace").read()[-3000:])
        return 1
    finally:
        r.d.stop()


if __name__ == "__main__":
    sys.exit(main())
