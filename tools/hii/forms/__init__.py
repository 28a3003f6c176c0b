"""The form compiler. The language is described in docs/forms.md."""
