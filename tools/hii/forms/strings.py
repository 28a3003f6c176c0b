"""The strings of a form set and their ids."""

from hii.packages import FIRST_STRING_ID, LANGUAGE_NAME_ID, LAST_STRING_ID
from hii.translations import Message


def _pinned_ids(root):
    for statement in root.walk():
        for sign, number in zip(statement.tokens, statement.tokens[1:]):
            if sign.spells("@") and number.kind == "number":
                yield number.value


class StringTable:
    """Gives out ids. Equal texts share one, unless they are pinned or named."""

    def __init__(self, root):
        self.messages = {}
        self.named = {}
        self._shared = {}
        # Automatic ids stay above the pinned ones, whose neighbours may mean something too.
        self._last_id = max(_pinned_ids(root), default=LANGUAGE_NAME_ID)

    def define(self, statement):
        """`string Name "Text"`: a string of its own, which the form set's driver may rewrite."""
        with statement.arguments() as arguments:
            name = arguments.word()
            if name in self.named:
                raise statement.error(f"the string {name} is already defined")
            message = Message(arguments.take("text").value, name)
            self.named[name] = self._pin(arguments, message) or self._add(message)

    def read(self, arguments, translatable=True):
        """The id for `"Text"`, `"Text"@ID` or the name of a string."""
        if arguments.peek().kind == "word":
            name = arguments.word()
            if name not in self.named:
                raise arguments.error(f"there is no string {name}")
            return self.named[name]
        message = Message(arguments.take("text").value, translatable=translatable)
        return self._pin(arguments, message) or self._share(message)

    def read_verbatim(self, arguments):
        """As `read`, for a text that is data and stays the same in every language."""
        return self.read(arguments, translatable=False)

    def verbatim(self, text):
        return self._share(Message(text, translatable=False))

    def _pin(self, arguments, message):
        if not arguments.accept("@"):
            return None
        string_id = arguments.number(FIRST_STRING_ID, LAST_STRING_ID)
        holder = self.messages.setdefault(string_id, message)
        if holder != message:
            raise arguments.error(f'string id {string_id} is taken by "{holder.text}"')
        return string_id

    def _share(self, message):
        if message not in self._shared:
            self._shared[message] = self._add(message)
        return self._shared[message]

    def _add(self, message):
        self._last_id += 1
        self.messages[self._last_id] = message
        return self._last_id
