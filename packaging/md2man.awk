# Turns the authors' guide (docs/LEVELS.md) into a man page, so that the page
# installed with the game says exactly what the guide says. It knows the few
# kinds of Markdown the guide uses: headings, paragraphs, lists, fenced code,
# tables, and `code`, **bold**, *italic*, links and pictures inside a line.
#
#   awk -v name=quorvelle-levels -v section=7 -v version=1.0.0 -v date="December 2026" \
#       -v summary="making levels and packs" -f md2man.awk LEVELS.md > quorvelle-levels.7

# Characters troff would take as its own, and the few non-ASCII ones the guide
# uses, written as troff escapes.
function escape(s) {
    gsub(/\\/, "\\e", s)
    gsub(/×/, "\\(mu", s)
    gsub(/→/, "\\(->", s)
    gsub(/½/, "\\(12", s)
    gsub(/—/, "\\(em", s)
    gsub(/−/, "\\(mi", s)
    return s
}

# Inline Markdown: pictures become their description, links their text, code
# and bold are set in bold, emphasis in italics.
function inline(s,    out, pre, body, rest) {
    s = links(escape(s))
    out = ""
    while (match(s, /`[^`]*`/)) {
        pre = substr(s, 1, RSTART - 1)
        body = substr(s, RSTART + 1, RLENGTH - 2)
        rest = substr(s, RSTART + RLENGTH)
        gsub(/-/, "\\-", body)
        out = out marks(pre) "\\fB" body "\\fR"
        s = rest
    }
    return out marks(s)
}

# A picture becomes its description (or, where `where` is set, the place of
# its file among the installed documents); a link becomes its text.
function links(s, where,    m, src) {
    while (match(s, /!\[[^]]*\]\([^)]*\)/)) {
        m = substr(s, RSTART + 2, RLENGTH - 3)
        src = m
        sub(/\].*/, "", m)
        sub(/^[^]]*\]\(/, "", src)
        if (where != "") m = docdir "/" src
        s = substr(s, 1, RSTART - 1) m substr(s, RSTART + RLENGTH)
    }
    while (match(s, /\[[^]]*\]\([^)]*\)/)) {
        m = substr(s, RSTART + 1, RLENGTH - 1)
        sub(/\].*/, "", m)
        s = substr(s, 1, RSTART - 1) m substr(s, RSTART + RLENGTH)
    }
    return s
}

function marks(s) {
    while (match(s, /\*\*[^*]+\*\*/))
        s = substr(s, 1, RSTART - 1) "\\fB" substr(s, RSTART + 2, RLENGTH - 4) "\\fR" substr(s, RSTART + RLENGTH)
    while (match(s, /\*[^* ][^*]*\*/))
        s = substr(s, 1, RSTART - 1) "\\fI" substr(s, RSTART + 1, RLENGTH - 2) "\\fR" substr(s, RSTART + RLENGTH)
    return s
}

# A text line must not start with a control character.
function text(s) {
    if (s ~ /^[.']/) s = "\\&" s
    print s
}

function trim(s) {
    sub(/^[ \t]+/, "", s)
    sub(/[ \t]+$/, "", s)
    return s
}

# Paragraphs and list items are gathered first, since emphasis may run over
# a line break.
function flush() {
    if (para != "") text(inline(para))
    para = ""
}

function gather(s) {
    para = para (para == "" ? "" : " ") trim(s)
}

BEGIN {
    fenced = 0
    started = 0
    para = ""
}

# Fenced code is shown as it stands, indented and unfilled.
/^```/ {
    flush()
    if (!fenced) { print ".PP"; print ".RS 4"; print ".nf"; fenced = 1 }
    else { print ".fi"; print ".RE"; fenced = 0 }
    next
}
fenced {
    line = escape($0)
    gsub(/-/, "\\-", line)
    if (line ~ /^[.']/) line = "\\&" line
    print line
    next
}

# The first heading is the page's title.
/^# / && !started {
    started = 1
    printf ".TH %s %s \"%s\" \"Quorvelle %s\" \"Quorvelle\"\n", toupper(name), section, date, version
    print ".SH NAME"
    print name " \\- " summary
    print ".SH DESCRIPTION"
    next
}
/^## / { flush(); print ".SH \"" toupper(escape(substr($0, 4))) "\""; next }
/^### / { flush(); print ".SS \"" escape(substr($0, 5)) "\""; next }

/^[ \t]*$/ { flush(); print ".PP"; next }

# Tables: the separator row goes, the first row is set in bold, every row
# becomes one line whose cells are parted by dashes. A picture in the first
# cell stands for its description, one further right for its file.
/^\|/ {
    flush()
    if ($0 ~ /^\|[-| :]+\|$/) next
    n = split($0, cell, "|")
    row = ""
    for (i = 2; i < n; ++i) {
        c = trim(cell[i])
        if (c == "") continue
        c = links(escape(c), i > 2 ? "file" : "")
        row = row (row == "" ? "" : " \\(em ") inline(c)
    }
    if (row == "") next
    if (!inRows) { print ".PP"; print "\\fB" row "\\fR"; inRows = 1 }
    else { print ".br"; text(row) }
    next
}
{ inRows = 0 }

/^- / { flush(); print ".IP \\(bu 2"; gather(substr($0, 3)); next }

{ gather($0) }

END {
    flush()
    print ".SH \"SEE ALSO\""
    print ".BR quorvelle (6),"
    print ".BR quorvelle\\-levelcheck (6)"
    print ".PP"
    print "This page is made from the guide " docdir "/LEVELS.md, which shows the colour key and the shipped levels as pictures."
}
