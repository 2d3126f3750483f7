# Appends the file FROM to the file TO, for a build step that adds to a generated file.
file(READ ${FROM} text)
file(APPEND ${TO} "${text}")
