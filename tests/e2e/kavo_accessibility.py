#!/usr/bin/python3
"""kavo through the accessibility bus, as a screen reader meets it, driven by the keyboard alone.

Run by kavo_accessibility.sh inside its own X server and D-Bus session. Starts kavo with Qt's
accessibility bridge on, then walks the tree the real at-spi registry holds: every control of
every window, the worksheet dialog among them, has a name of its own (no text box named by its
frame, no nameless button), the roles and states say what the control is and can do, the
figure and the graphs describe what they show, and a message box is an alert carrying its
text. The worked example (10, 20, 30 kg; 30 and 60 degrees) goes from the first key to the
results and the motion at 5 s with xdotool key events only, and each of the other windows is
opened, checked and closed by the keyboard. Then kavo starts once in Catalan and once in
English, is solved by F6 and F5, and each window is opened by keys and closed again: in every
language every button and check box whose caption the window shows is named by a name that
begins with that caption, and no name or title is a text of another language that the shown
one does not share (the texts are read from the catalogue in the source tree).

Usage: kavo_accessibility.py <kavo executable> <work folder>
"""

import glob
import os
import re
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

WAIT_LIMIT = float(os.environ.get("WAIT_LIMIT", "90"))
# The walk's exit status when kavo ended before it showed on the bus: the script decides
# whether the X server is to blame and starts the walk once more.
ENDED_AT_START = 3

# Roles whose nodes a user acts on or reads as a thing of its own: each needs a name.
NAMED_ROLES = {"push button", "check box", "text", "scroll bar", "list", "image", "panel",
               "menu bar", "combo box", "spin button", "progress bar", "alert", "frame",
               "dialog"}
# Qt's compound controls: what lies inside belongs to the control.
COMPOUND_ROLES = {"combo box", "text", "list", "spin button", "menu bar", "popup menu", "menu"}


class Failure(Exception):
    pass


class EndedAtStart(Failure):
    pass


# ---- What the windows show, from the source tree ----

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LANGUAGES = ("en", "ca", "es")  # the catalogue's columns
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def c_string(body):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), body)


def shown(text):
    """A caption as it reads on screen: no access-key marks, blanks run together."""
    return " ".join(text.replace("&", "").split())


def read_catalogue():
    """Every catalogue text: id -> {language: text}."""
    texts = {}
    for path in glob.glob(os.path.join(SOURCE, "kavo", "**", "*.inc"), recursive=True):
        with open(path, encoding="utf-8") as source:
            content = source.read()
        for entry in re.finditer(r"KAVO_(?:SHEET_)?TEXT\(\s*(\w+)\s*,(.*?)\)\s*$", content,
                                 re.S | re.M):
            columns, current = [], None
            # Adjacent literals make one text; a comma at the top ends it.
            rest = entry.group(2)
            position = 0
            while position < len(rest):
                literal = LITERAL.match(rest, position)
                if literal:
                    current = (current or "") + c_string(literal.group(1))
                    position = literal.end()
                elif rest[position] == ",":
                    columns.append(current)
                    current = None
                    position += 1
                else:
                    position += 1
            columns.append(current)
            if len(columns) == 3 and None not in columns:
                texts[entry.group(1)] = dict(zip(LANGUAGES, columns))
    if not texts:
        raise Failure("no catalogue texts under %s" % SOURCE)
    return texts


CATALOGUE = read_catalogue()
SHOWN_TEXTS = {language: {shown(t[language]) for t in CATALOGUE.values()}
               for language in LANGUAGES}


def text(text_id, language):
    return shown(CATALOGUE[text_id][language])


def top_level_fields(row):
    fields, depth, start = [], 0, 0
    for i, c in enumerate(row):
        if c in "{(":
            depth += 1
        elif c in "})":
            depth -= 1
        elif c == "," and depth == 0:
            fields.append(row[start:i].strip())
            start = i + 1
    fields.append(row[start:].strip())
    return fields


def table_captions(source_file):
    """The caption ids of the buttons and check boxes of a window's control table that show
    them: not hidden at the start, and not a check box too narrow for its caption."""
    with open(os.path.join(SOURCE, source_file), encoding="utf-8") as source:
        content = source.read()
    captions = []
    for row in re.finditer(r'\{"[^"]+",\s*(?:K|ControlKind)::(Button|FilledButton|CheckBox)\b',
                           content):
        depth, end = 0, row.start()
        while True:
            depth += {"{": 1, "}": -1}.get(content[end], 0)
            if depth == 0:
                break
            end += 1
        fields = top_level_fields(content[row.start() + 1:end])
        if len(fields) < 8 or not fields[7].startswith("TextId::"):
            continue
        hidden = len(fields) > 9 and fields[9] == "true"
        width = int(top_level_fields(fields[3].strip("{}"))[2])
        if hidden or (row.group(1) == "CheckBox" and width < 400):
            continue
        captions.append(fields[7][len("TextId::"):])
    return captions


WINDOW_TABLES = {"main": "kavo/shell/MainWindowControls.cpp", "problems": "kavo/problems/FPrbls.cpp",
                 "tools": "kavo/tools/FTools.cpp", "about": "kavo/about/Fabout.cpp",
                 "browser": "kavo/browser/FCerc.cpp"}


def wait_for(what, condition, limit=WAIT_LIMIT):
    """Polls the condition every 50 ms; returns its first true value or fails naming what."""
    end = time.monotonic() + limit
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= end:
            raise Failure("timed out after %g s waiting for %s" % (limit, what))
        time.sleep(0.05)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "50", text], check=True)


# ---- The tree ----

def role(node):
    return node.get_role_name()


def name(node):
    return node.get_name() or ""


def description(node):
    return node.get_description() or ""


def has(node, state):
    return node.get_state_set().contains(state)


def showing(node):
    return has(node, Atspi.StateType.SHOWING)


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def walk(node, ancestors=()):
    """Every node under node, with the list of its ancestors."""
    yield node, ancestors
    for child in children(node):
        if child is not None:
            yield from walk(child, ancestors + (node,))


def text_of(node):
    return node.get_text(0, -1)


def labels_of(node):
    """The names of the labels that name a node (the labelled-by relation)."""
    found = []
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for i in range(relation.get_n_targets()):
                target = relation.get_target(i)
                if role(target) == "label" and name(target).strip():
                    found.append(name(target))
    return found


def spoken_name(node):
    """What a screen reader says a node is called: a combo box that Qt names by its entry, by
    the label that names it."""
    if role(node) == "combo box":
        labels = labels_of(node)
        return labels[0] if labels else name(node)
    return name(node)


def the_app(program):
    def find():
        if program.poll() is not None:
            raise EndedAtStart("kavo ended with %d before it showed on the accessibility bus" %
                               program.returncode)
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app is not None and name(app) == "kavo":
                return app
        return None
    app = wait_for("kavo on the accessibility bus", find)
    # Nothing kept from earlier answers: the walk runs no main loop, so the library would
    # never hear that a state it keeps has changed.
    app.set_cache_mask(Atspi.Cache.NONE)
    return app


def window(app, window_role, title):
    """The program's showing window of that role ("frame", "dialog" or "alert") and title."""
    def find():
        for node in children(app):
            if node is not None and role(node) == window_role and name(node) == title and \
                    showing(node):
                return node
        return None
    try:
        return wait_for("a %s named %r" % (window_role, title), find)
    except Failure as failure:
        shown = ["%s %r" % (role(node), name(node)) for node in children(app)
                 if node is not None and showing(node)]
        raise Failure("%s; the windows shown: %s" % (failure, ", ".join(shown))) from None


def window_gone(app, title):
    wait_for("the window %r to close" % title,
             lambda: not any(node is not None and name(node) == title and showing(node)
                             for node in children(app)))


def find(root, node_role, node_name):
    """The showing node of that role whose spoken name is node_name."""
    for node, _ in walk(root):
        if role(node) == node_role and spoken_name(node) == node_name:
            return node
    raise Failure("no %s named %r in %r" % (node_role, node_name, name(root)))


def focused(root):
    """The control with the keyboard focus. Qt marks a list's current item focused whether or
    not the list has the focus, and the list itself when it has it, so items do not count."""
    for node, ancestors in walk(root):
        if role(node) != "list item" and has(node, Atspi.StateType.FOCUSED) and showing(node):
            # The line edit of a combo box speaks for the box.
            for up in reversed(ancestors):
                if role(up) == "combo box":
                    return up
            return node
    return None


def wait_focus(root, node_role, node_name):
    def there():
        node = focused(root)
        return node is not None and role(node) == node_role and spoken_name(node) == node_name
    wait_for("the focus on the %s %r" % (node_role, node_name), there)


def tab_to(root, node_role, node_name, limit=30):
    """Tab until the focus reaches the control; every control on the way has a name."""
    passed = []
    for _ in range(limit):
        node = wait_for("a focused control", lambda: focused(root))
        passed.append("%s %r" % (role(node), spoken_name(node)))
        if role(node) == node_role and spoken_name(node) == node_name:
            return node
        if not spoken_name(node).strip():
            raise Failure("Tab reached a %s without a name" % role(node))
        key("Tab")
        try:
            wait_for("Tab to move the focus", lambda: focused(root) not in (None, node),
                     limit=WAIT_LIMIT / 6)
        except Failure:
            pass  # a window of one control keeps it
    raise Failure("Tab did not reach the %s %r; it passed %s" %
                  (node_role, node_name, ", ".join(passed)))


# ---- Checks of a whole window ----

def check_names(root, faults):
    """Every showing control has a name; no text box or list is named by a frame around it."""
    for node, ancestors in walk(root):
        node_role = role(node)
        if any(role(up) in COMPOUND_ROLES for up in ancestors) or not showing(node):
            continue
        if node_role not in NAMED_ROLES:
            continue
        spoken = spoken_name(node).strip()
        where = "%s in %r" % (node_role, name(root))
        if not spoken:
            # The button row of a message box is Qt's own grouping of its one button.
            if node_role == "panel" and role(root) == "alert":
                continue
            faults.append("%s has no name" % where)
            continue
        frames = {name(up).strip() for up in ancestors if role(up) == "panel"}
        # A picture alone in its frame may take the frame's name.
        if node_role in {"text", "list", "combo box", "scroll bar", "check box"} and \
                spoken in frames:
            faults.append("%s is named by its frame: %r" % (where, spoken))


def expect(root, faults, node_role, node_name, states=(), not_states=(), detail=None):
    """A control with that role and name, in those states, whose description holds detail."""
    try:
        node = find(root, node_role, node_name)
    except Failure as failure:
        seen = ["%s %r" % (role(n), spoken_name(n)) for n, _ in walk(root) if showing(n)]
        faults.append("%s; shown: %s" % (failure, ", ".join(seen)))
        return None
    for state in states:
        if not has(node, state):
            faults.append("%s %r is not %s" % (node_role, node_name, state.value_nick))
    for state in not_states:
        if has(node, state):
            faults.append("%s %r is %s" % (node_role, node_name, state.value_nick))
    if detail is not None and detail not in description(node):
        faults.append("%s %r: description %r lacks %r" %
                      (node_role, node_name, description(node), detail))
    return node


S = Atspi.StateType


def check_main_window(main, solved):
    faults = []
    check_names(main, faults)
    check_language(main, "es", faults)
    check_captions(main, "main", "es", faults)
    expect(main, faults, "menu bar", "Barra de menús")
    expect(main, faults, "text", "m1, masa del cuerpo 1, en kg", [S.FOCUSABLE, S.EDITABLE],
           detail="plano izquierdo")
    expect(main, faults, "text", "m2, masa del cuerpo 2, en kg", [S.FOCUSABLE, S.EDITABLE])
    expect(main, faults, "text", "m3, masa del cuerpo 3, en kg", [S.FOCUSABLE, S.EDITABLE])
    expect(main, faults, "combo box", "Ángulo del plano izquierdo", [S.FOCUSABLE],
           detail="α, en grados")
    expect(main, faults, "combo box", "Ángulo del plano derecho", [S.FOCUSABLE])
    expect(main, faults, "panel", "Datos")
    expect(main, faults, "panel", "Plano izquierdo")
    expect(main, faults, "panel", "Plano horizontal")
    expect(main, faults, "panel", "Plano derecho")
    expect(main, faults, "check box", "Plano horizontal en uso", [S.CHECKED, S.FOCUSABLE])
    expect(main, faults, "check box", "Plano derecho en uso", [S.CHECKED, S.FOCUSABLE])
    expect(main, faults, "push button", "Calcular", [S.FOCUSABLE, S.ENABLED], detail="F5")
    expect(main, faults, "push button", "Generar masas", [S.ENABLED], detail="F6")
    expect(main, faults, "push button", "Guardar la figura como imagen", [S.ENABLED],
           detail="F7")
    expect(main, faults, "image", "Figura del sistema", [S.FOCUSABLE])
    expect(main, faults, "text", "Resultados", [S.FOCUSABLE, S.EDITABLE])
    expect(main, faults, "panel", "Ecuaciones")
    motion = expect(main, faults, "panel", "Cálculos del movimiento")
    if motion is not None and has(motion, S.ENABLED) != solved:
        faults.append("the motion panel is %s" % ("disabled" if solved else "enabled"))
    if solved:
        expect(main, faults, "scroll bar", "Barra del tiempo, de 0 a 100 s",
               [S.FOCUSABLE, S.ENABLED], detail="10 s")
        expect(main, faults, "text", "Tiempo, en s", [S.FOCUSABLE, S.EDITABLE])
        expect(main, faults, "text", "Velocidad, m/s", [S.FOCUSABLE])
        expect(main, faults, "text", "Desplazamiento, m", [S.FOCUSABLE])
        expect(main, faults, "image", "Gráfica de la velocidad", [S.FOCUSABLE])
        expect(main, faults, "image", "Gráfica del desplazamiento", [S.FOCUSABLE])
        expect(main, faults, "text", "F1, peso del cuerpo 1, en N", [S.FOCUSABLE])
        expect(main, faults, "push button", "Guardar el problema", [S.ENABLED])
    return faults


def check_captions(root, table, language, faults):
    """Label in name: each caption the window's table shows begins the name of a button or
    check box of the window, so a user who says what is shown finds it."""
    names = [shown(spoken_name(node)) for node, _ in walk(root)
             if role(node) in ("push button", "check box", "toggle button") and showing(node)]
    for caption_id in table_captions(WINDOW_TABLES[table]):
        caption = text(caption_id, language)
        if not any(c.isalpha() for c in caption):
            continue
        if not any(n.lower().startswith(caption.lower()) for n in names):
            faults.append("%s: nothing named from its caption %r (names: %s)" %
                          (name(root), caption, ", ".join(repr(n) for n in names)))


def check_language(root, language, faults):
    """No name, title or description is a text that only another language has."""
    others = set().union(*(SHOWN_TEXTS[other] for other in LANGUAGES if other != language))
    for node, ancestors in walk(root):
        if not showing(node) and node is not root:
            continue
        for what, said in (("name", spoken_name(node)), ("description", description(node))):
            said = shown(said)
            if said and said in others and said not in SHOWN_TEXTS[language]:
                faults.append("%s %r in %r: the %s is not %s" %
                              (role(node), said, name(root), what, language))


def check_window(root, expected, language="es", table=None):
    faults = []
    check_names(root, faults)
    check_language(root, language, faults)
    if table is not None:
        check_captions(root, table, language, faults)
    for node_role, node_name in expected:
        expect(root, faults, node_role, node_name)
    return faults


def report(what, faults):
    if faults:
        raise Failure("%s:\n  %s" % (what, "\n  ".join(faults)))
    print("ok: %s" % what)


# ---- The run ----

def main():
    kavo, work = sys.argv[1], sys.argv[2]
    for language, walk_language in (("es", run), ("ca", survey), ("en", survey)):
        start_and_walk(kavo, os.path.join(work, language), language, walk_language)


def start_and_walk(kavo, work, language, walk_language):
    """kavo in the interface language, kept in its settings file, walked by walk_language."""
    config = os.path.join(work, "config")
    os.makedirs(os.path.join(config, "Kavo"), exist_ok=True)
    with open(os.path.join(config, "Kavo", "kavo.conf"), "w", encoding="utf-8") as settings:
        settings.write("[Interface]\nLanguage=%s\n" % language)
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       QT_QPA_PLATFORM="xcb", KAVO_RANDOM_SEED="20261223",
                       XDG_CONFIG_HOME=config)
    for variable in ("KAVO_MESSAGES_TO_STDERR", "GTK_THEME"):
        environment.pop(variable, None)
    environment["GTK_THEME"] = "Adwaita"  # the design's colours, whatever the desktop says
    with open(os.path.join(work, "kavo.err"), "wb") as err:
        program = subprocess.Popen([kavo], cwd=work, env=environment, stderr=err)
    try:
        if walk_language is run:
            run(program)
        else:
            walk_language(program, language)
    except Failure as failure:
        # What the screen showed when the walk stopped, beside the log.
        subprocess.run(["import", "-window", "root", os.path.join(work, "failure.png")])
        # The same kind of failure: the script retries a start that the X side failed.
        raise type(failure)("%s (kavo's standard error in %s): %s" %
                            (language, os.path.join(work, "kavo.err"), failure)) from None
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def main_window_of(app):
    def find():
        for node in children(app):
            if node is not None and role(node) == "frame" and name(node).startswith("Kavo") \
                    and showing(node):
                return node
        return None
    return wait_for("kavo's main window", find)


def other_window(app, main_window):
    """The one showing window of the program besides the main window."""
    def find():
        for node in children(app):
            if node is not None and node != main_window and showing(node) and \
                    role(node) in ("frame", "dialog"):
                return node
        return None
    return wait_for("a window to open", find)


def press(root, caption):
    """The button whose name begins with the caption is pressed through its action."""
    for node, _ in walk(root):
        if role(node) == "push button" and showing(node) and \
                shown(name(node)).lower().startswith(caption.lower()):
            for i in range(node.get_n_actions()):
                with warnings.catch_warnings():  # the name's newer call is not in every version
                    warnings.simplefilter("ignore", DeprecationWarning)
                    action = node.get_action_name(i)
                if action.lower() == "press":
                    node.do_action(i)
                    return
    raise Failure("no button %r to press in %r" % (caption, name(root)))


# Alt and the letter of the file and tools menus in each language (Info: Alt+I in all).
FILE_KEY = {"es": "alt+a", "ca": "alt+a", "en": "alt+f"}
TOOLS_KEY = {"es": "alt+u", "ca": "alt+e", "en": "alt+t"}


def survey(program, language):
    """Every window in the language: opened by keys, checked, closed by its own button."""
    app = the_app(program)
    main_window = main_window_of(app)
    give_keyboard_to_main_window()
    wait_focus(main_window, "text", text("SpokenMass1", language))
    key("F6", "F5")  # masses at random, solved: the motion panel shows
    results = find(main_window, "text", text("SpokenResults", language))
    wait_for("the results", lambda: "m/s²" in text_of(results))
    report("%s: main window" % language, check_window(main_window, [], language, "main"))
    windows = [
        ("problem list", [FILE_KEY[language], "Down", "Return"], "problems",
         text("ProblemListEscButton", language)),
        ("tools editor", [TOOLS_KEY[language], "Return"], "tools",
         text("ProblemListEscButton", language)),
        ("About", ["alt+i", "Return"], "about", text("AboutOkButton", language)),
        ("Dirs & Files", ["F7"], "browser", text("BrowserCancelButton", language)),
        ("worksheet dialog", [FILE_KEY[language], "Down", "Down", "Return"], None,
         text("DialogClose", language)),
    ]
    for what, keys, table, close in windows:
        key(*keys)
        shown_window = other_window(app, main_window)
        title = name(shown_window)
        report("%s: %s" % (language, what), check_window(shown_window, [], language, table))
        press(shown_window, close)
        window_gone(app, title)
        give_keyboard_to_main_window()
    key(FILE_KEY[language])
    wait_for("the file menu", lambda: showing(find(main_window, "menu item",
                                                   text("ExitEntry", language))))
    key("Up", "Return")
    status = program.wait(timeout=WAIT_LIMIT)
    if status != 0:
        raise Failure("kavo ended with %d" % status)


def give_keyboard_to_main_window():
    """There is no window manager: when a window of the program closes, the keyboard goes back
    to the main window only when given to it, as a desktop would."""
    window_id = wait_for("kavo's X window", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Kavo"],
        capture_output=True, text=True).stdout.split())[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)


def run(program):
    app = the_app(program)
    main_window = window(app, "frame", "Kavo: Dinámica de masas conectadas  sobre diferentes "
                                       "planos")
    give_keyboard_to_main_window()

    wait_focus(main_window, "text", "m1, masa del cuerpo 1, en kg")
    report("main window before Calc", check_main_window(main_window, solved=False))
    figure = find(main_window, "image", "Figura del sistema")
    if "Aún sin resolver" not in description(figure):
        raise Failure("the figure's description before Calc: %r" % description(figure))

    # ---- The worked example by keys alone ----
    type_text("10")
    key("Tab")
    wait_focus(main_window, "combo box", "Ángulo del plano izquierdo")
    key("ctrl+a")
    type_text("30")
    key("Return")
    wait_for("the figure at 30 degrees", lambda: "30°" in description(figure))
    tab_to(main_window, "text", "m3, masa del cuerpo 3, en kg")
    type_text("30")
    key("Tab")
    wait_focus(main_window, "combo box", "Ángulo del plano derecho")
    key("ctrl+a")
    type_text("60")
    key("Return")
    tab_to(main_window, "text", "m2, masa del cuerpo 2, en kg")
    type_text("20")
    key("F5")
    results = find(main_window, "text", "Resultados")
    wait_for("the results", lambda: "a = 205.8 / 60 = 3.43 m/s²" in text_of(results))
    wait_for("the figure's acceleration", lambda: "3.43 m/s² hacia la derecha" in
             description(figure))
    report("main window after Calc", check_main_window(main_window, solved=True))

    # The motion at 5 s: the time bar, one arrow step down.
    bar = tab_to(main_window, "scroll bar", "Barra del tiempo, de 0 a 100 s")
    key("Down")
    wait_for("the time bar at 5 s", lambda: bar.get_current_value() == 50)
    wait_for("the time 5 s", lambda: text_of(find(main_window, "text", "Tiempo, en s")) == "5")
    wait_for("the velocity 17.2 m/s",
             lambda: text_of(find(main_window, "text", "Velocidad, m/s")) == "17.2")
    wait_for("the displacement 42.9 m",
             lambda: text_of(find(main_window, "text", "Desplazamiento, m")) == "42.9")
    graph = find(main_window, "image", "Gráfica de la velocidad")
    wait_for("the velocity graph's description",
             lambda: description(graph) == "De 0 a 5 s la velocidad pasa de 0 a 17.2 m/s.")
    print("ok: the worked example by keyboard, results and motion at 5 s")

    # ---- A message box: an alert with its text ----
    key("shift+Tab")
    wait_focus(main_window, "combo box", "Ángulo del plano izquierdo")
    key("ctrl+a")
    type_text("3")
    key("Return")
    alert = window(app, "alert", "Ángulo no permitido:   3°")
    # Qt's own button, in the interface language (Spanish here).
    faults = check_window(alert, [("push button", "Aceptar")])
    if description(alert) != "Debe estar entre   5° y   90°  ":
        faults.append("the alert's description: %r" % description(alert))
    report("the message box", faults)
    key("Return")
    window_gone(app, "Ángulo no permitido:   3°")
    give_keyboard_to_main_window()

    # ---- The other windows, opened, checked and closed by keys ----
    key("alt+a")
    wait_for("the Archivo menu", lambda: showing(find(main_window, "menu item", "Abrir...")))
    key("Down", "Return")  # from "Guardar problema", chosen as the menu opens, to "Abrir..."
    problems = window(app, "frame", "Abrir...")
    report("the problem list", check_window(problems, [
        ("list", "Problemas guardados"), ("text", "Nombre del fichero"),
        ("push button", "Esc"), ("push button", "OK")], table="problems"))
    tab_to(problems, "push button", "Esc")
    key("Return")
    window_gone(app, "Abrir...")
    give_keyboard_to_main_window()

    key("alt+u")
    wait_for("the Utilidades menu",
             lambda: showing(find(main_window, "menu item", "Edición utilidades  ")))
    key("Return")
    tools = window(app, "frame", "Edición utilidades")
    report("the tools editor", check_window(tools, [
        ("list", "Utilidades del menú"), ("push button", "Nueva utilidad"),
        ("push button", "Borrar la utilidad"), ("panel", "Utilidad"), ("text", "Título"),
        ("text", "Fichero"), ("text", "Directorio de trabajo"), ("text", "Parámetros"),
        ("push button", "Elegir el fichero"), ("push button", "Guardar la utilidad en la lista"),
        ("push button", "Esc"), ("push button", "Ok")], table="tools"))
    tab_to(tools, "push button", "Esc")
    key("Return")
    window_gone(app, "Edición utilidades")
    give_keyboard_to_main_window()

    key("alt+i")
    wait_for("the Info menu", lambda: showing(find(main_window, "menu item", "Sobre...  ")))
    key("Return")
    about = window(app, "dialog", "Sobre Kavo V1.0")
    report("About", check_window(about, [("push button", "OK"), ("frame", "Año")],
                                 table="about"))
    wait_focus(about, "push button", "OK")
    key("Return")
    window_gone(app, "Sobre Kavo V1.0")
    give_keyboard_to_main_window()

    key("F7")
    browser = window(app, "dialog", "Dirs & Files")
    report("Dirs & Files", check_window(browser, [
        ("combo box", "Unidades"), ("list", "Carpetas"), ("combo box", "Filtro de ficheros"),
        ("list", "Ficheros"), ("text", "Nombre del fichero"),
        ("push button", "Abrir el fichero en el editor de texto"),
        ("push button", "Abrir la carpeta en el gestor de archivos"),
        ("push button", "Cancelar"), ("push button", "OK")], table="browser"))
    tab_to(browser, "push button", "Cancelar")
    key("Return")
    window_gone(app, "Dirs & Files")
    give_keyboard_to_main_window()

    key("alt+a")
    wait_for("the Archivo menu",
             lambda: showing(find(main_window, "menu item", "Hoja de problemas...")))
    key("Down", "Down", "Return")  # from "Guardar problema" past "Abrir..."
    sheets = window(app, "dialog", "Hoja de problemas")
    report("the worksheet dialog", check_window(sheets, [
        ("spin button", "Número de problemas:"), ("text", "Semilla"), ("text", "Hoja (PDF)"),
        ("text", "Tabla de soluciones (CSV)"), ("progress bar", "Progreso de los archivos"),
        ("push button", "Crear"), ("push button", "Cerrar")]))
    tab_to(sheets, "push button", "Cerrar")
    key("Return")
    window_gone(app, "Hoja de problemas")
    give_keyboard_to_main_window()

    # ---- Salir, the first menu's last entry ----
    wait_focus(main_window, "text", "m1, masa del cuerpo 1, en kg")
    key("alt+a")
    wait_for("the Archivo menu", lambda: showing(find(main_window, "menu item", "Salir")))
    key("Up", "Return")
    status = program.wait(timeout=WAIT_LIMIT)
    if status != 0:
        raise Failure("kavo ended with %d" % status)
    print("ok: every window by keyboard; kavo ended with 0 after Salir")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        sys.exit(ENDED_AT_START if isinstance(failure, EndedAtStart) else 1)
