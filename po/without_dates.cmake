# Takes the creation date out of a template or translation (FILE), so that
# rebuilding the template changes nothing in it but the messages.
file(READ "${FILE}" text)
string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
file(WRITE "${FILE}" "${text}")
